/*
 * Turns touches into button events and switches between child sprites to match. init hooks a touch
 * listener to the four handlers; a successful began records the touch id, and the later handlers
 * ignore touches with another id. highlighted_ carries the latest hit-test result to the release,
 * which picks Ended or Cancelled from it. Changes to enabled_ and highlighted_ end in showState,
 * while emit passes events to the listener.
 */
#include "engine/ui/button.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"

namespace engine {

bool Button::init() {
  setAnchorPoint({0.5f, 0.5f});
  touchListener_ = TouchListener::create();
  touchListener_->swallowsTouches = true;
  touchListener_->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
  touchListener_->onMoved = [this](const Touch& touch) { onTouchMoved(touch); };
  touchListener_->onEnded = [this](const Touch& touch) { onTouchEnded(touch); };
  touchListener_->onCancelled = [this](const Touch& touch) { onTouchCancelled(touch); };
  Director::instance().events().addTouchListener(touchListener_.get(), this);
  return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  if (!init()) return false;
  loadTextures(normal, pressed, disabled);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  // Runs over the fields' addresses, so that old sprites are detached and their pointers cleared
  // before new ones are made.
  for (Sprite** sprite : {&normal_, &pressed_, &disabled_}) {
    if (*sprite) removeChild(*sprite);
    *sprite = nullptr;
  }
  auto make = [this](const std::string& name) -> Sprite* {
    if (name.empty()) return nullptr;
    Sprite* sprite = Sprite::create(name);
    sprite->setAnchorPoint({0, 0});
    addChild(sprite);
    return sprite;
  };
  normal_ = make(normal);
  pressed_ = make(pressed);
  disabled_ = make(disabled);
  // The first picture present, in the order normal, pressed, disabled, sets the touch area; with
  // none, the content size stays as it was.
  for (Sprite* sprite : {normal_, pressed_, disabled_}) {
    if (sprite) {
      setContentSize(sprite->contentSize());
      break;
    }
  }
  showState();
}

void Button::showState() {
  // Disabled outranks pressed, and a missing picture falls back to normal_. If that is null too,
  // nothing matches and the remaining pictures are hidden.
  Sprite* shown = !enabled_ && disabled_ ? disabled_ : highlighted_ && pressed_ ? pressed_ : normal_;
  for (Sprite* sprite : {normal_, pressed_, disabled_}) {
    if (sprite) sprite->setVisible(sprite == shown);
  }
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Without this, a button that has no disabled picture would keep its pressed look.
  if (!enabled) highlighted_ = false;
  showState();
}

void Button::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  showState();
}

void Button::emit(TouchEvent event) {
  if (!listener_) return;
  Ptr<Button> keepAlive(this);  // the listener may remove the button
  listener_(this, event);
}

bool Button::hitTest(Vec2 world) const {
  const Vec2 local = convertToNodeSpace(world);
  const Size size = contentSize();
  if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
  // A point can lie on the button yet be scrolled out of sight, so each enclosing ScrollView must
  // contain it too.
  for (const Node* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    if (auto* view = dynamic_cast<const ScrollView*>(ancestor); view && !view->viewContains(world))
      return false;
  }
  return true;
}

bool Button::onTouchBegan(const Touch& touch) {
  // False leaves the touch unclaimed. Testing pressing_ here keeps a second finger from replacing
  // the recorded id.
  if (pressing_ || !touchEnabled_ || !enabled_ || !hitTest(touch.location)) return false;
  pressing_ = true;
  pressingTouch_ = touch.id;
  setHighlighted(true);
  emit(TouchEvent::Began);
  return true;
}

bool Button::isPressedBy(const Touch& touch) const { return pressing_ && pressingTouch_ == touch.id; }

void Button::onTouchMoved(const Touch& touch) {
  if (!isPressedBy(touch)) return;
  setHighlighted(hitTest(touch.location));
  emit(TouchEvent::Moved);
}

void Button::onTouchEnded(const Touch& touch) {
  if (!isPressedBy(touch)) return;
  pressing_ = false;
  // Must be read before setHighlighted clears it. The release point is not tested again: the last
  // began or move decides.
  const bool over = highlighted_;
  setHighlighted(false);
  // Comes last, with the press already closed, because the button may be gone once the listener
  // returns.
  emit(over ? TouchEvent::Ended : TouchEvent::Cancelled);
}

void Button::onTouchCancelled(const Touch& touch) {
  if (!isPressedBy(touch)) return;
  pressing_ = false;
  setHighlighted(false);
  emit(TouchEvent::Cancelled);
}

void Button::abandonPress(const Touch& touch) {
  if (!isPressedBy(touch)) return;
  pressing_ = false;
  setHighlighted(false);
}

}  // namespace engine
