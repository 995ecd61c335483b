#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/ui/menu.h"
#include "screens/modal_layer.h"
#include "screens/record_reset.h"

// The settings screen: erases one player's records after a yes/no question.
class Setting : public engine::Layer, public ModalLayerDelegate {
 public:
  static engine::Scene* createScene();
  static Setting* create() { return engine::create<Setting>(); }
  bool init() override;

  void makeText(int x, int y, const std::string& text, float fontSize, int mode);
  void makeBackBtn(int x, int y, const std::string& text, float fontSize, int tag);
  void makeResetBtn(int x, int y, const std::string& text, float fontSize, int tag);

  void reset(engine::MenuItem* sender);
  void result() override;
  void back(engine::MenuItem* sender);
  // The back key closes an open question first, else does what the back button does.
  void onKeyReleased(engine::Key key);

  const RecordReset& lastReset() const { return lastResetDone; }
  // A short line under the buttons, in red, gone after a few seconds.
  void showNotice(const std::string& text);

 private:
  engine::MenuItemLabel* makeButton(int x, int y, const std::string& text, float fontSize, int tag);
  ModalLayer* openQuestion() const;

  engine::Vec2 noticePosition;
  float screenScale = 0;
  float fixRate = 1;
  int selectedPlayer = 0;
  RecordReset lastResetDone;
};
