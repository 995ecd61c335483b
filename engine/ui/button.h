#pragma once

#include <functional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/sprite/sprite.h"

namespace engine {

// A pressable picture with normal, pressed and disabled looks (an empty name
// means none: the normal picture stands in). Touch events go to one listener
// with the button as sender. Its anchor is its centre.
//
// The four touch handlers are virtual: a subclass may replace one and call
// the standard handling from its own. The standard handling presses the button
// for a touch that begins on it (inside every scroll view it lies in), follows
// the finger in and out, and ends with Ended when released over it, else
// Cancelled. A press belongs to the touch that made it: while it lasts, other
// fingers neither press the button again nor end the press.
class Button : public Node {
 public:
  enum class TouchEvent { Began, Moved, Ended, Cancelled };
  using Listener = std::function<void(Button* sender, TouchEvent event)>;

  static Button* create(const std::string& normal = "", const std::string& pressed = "",
                        const std::string& disabled = "") {
    return engine::create<Button>(normal, pressed, disabled);
  }
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);

  void addTouchEventListener(Listener listener) { listener_ = std::move(listener); }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Whether a claimed touch is hidden from listeners below (default: yes).
  void setSwallowTouches(bool swallow) { touchListener_->swallowsTouches = swallow; }
  bool isSwallowingTouches() const { return touchListener_->swallowsTouches; }
  bool isHighlighted() const { return highlighted_; }

  // A world point on the button and inside the clipping of every scroll view
  // it lies in.
  bool hitTest(Vec2 world) const;

  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);

 protected:
  void setHighlighted(bool highlighted);
  void emit(TouchEvent event);
  // Ends the press of this touch without reporting anything (a subclass that
  // takes the touch for something else); other touches are ignored.
  void abandonPress(const Touch& touch);

 private:
  void showState();
  bool isPressedBy(const Touch& touch) const;

  Listener listener_;
  Ptr<TouchListener> touchListener_;
  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  bool touchEnabled_ = true;
  bool enabled_ = true;
  bool highlighted_ = false;
  // A touch went through the standard began: only then do moves and the end report.
  bool pressing_ = false;
  int pressingTouch_ = 0;
};

}  // namespace engine
