#pragma once

#include "engine/ui/button.h"

// A button in a scrolling list that tells a tap from a drag. It lets every
// touch through to the list behind it, presses only for touches that begin
// inside the list's window, and treats a release 30 points or more from where
// the touch began as a drag of the list: no event, and no press left behind.
class MyButton : public engine::Button {
 public:
  static constexpr float kDragDistance = 30;

  static MyButton* create() { return engine::create<MyButton>(); }
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;
};
