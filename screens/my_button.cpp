/*
 * Sorts touches between a button and the list around it: onTouchBegan() decides whether a press
 * starts, onTouchEnded() whether it ends as a tap.
 */
#include "screens/my_button.h"

#include "engine/ui/scroll_view.h"

bool MyButton::init() {
  if (!Button::init()) return false;
  setSwallowTouches(false);
  return true;
}

bool MyButton::onTouchBegan(const engine::Touch& touch) {
  // Only the nearest scroll view is asked; without one the button never presses.
  for (engine::Node* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    auto* list = dynamic_cast<engine::ScrollView*>(ancestor);
    if (!list) continue;
    if (list->viewContains(touch.location)) return Button::onTouchBegan(touch);
    break;
  }
  // Claimed so that its end comes here too, but the button stays unpressed.
  return true;
}

void MyButton::onTouchEnded(const engine::Touch& touch) {
  if (touch.location.distance(touch.startLocation) < kDragDistance) {
    Button::onTouchEnded(touch);
  } else {
    abandonPress(touch);
  }
}
