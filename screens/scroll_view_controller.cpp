/*
 * Drives a scroll view's container once per frame. Touch events switch update() between recording
 * movement and coasting, and the end of a touch turns the recorded movement into the velocity that
 * coasting uses. Until setTarget() is called, update() does nothing.
 */
#include "screens/scroll_view_controller.h"

#include <cmath>

using engine::ScrollView;
using engine::Vec2;

void ScrollViewController::setTarget(ScrollView* scrollView) {
  target = scrollView;
  target->setInertiaEnabled(false);
  target->setTouchEventListener([this](ScrollView*, ScrollView::TouchEvent event) { onTouch(event); });
  scheduleUpdate();
}

void ScrollViewController::defaultDeceleration(Vec2& velocity) {
  // Shrinking alone would leave a tiny velocity and isCoasting() true for long; the cut-off ends
  // it. From 10 units per frame that takes 90 frames.
  velocity = velocity * 0.95f;
  if (std::abs(velocity.x) < 0.1f && std::abs(velocity.y) < 0.1f) velocity = {};
}

void ScrollViewController::onTouch(ScrollView::TouchEvent event) {
  switch (event) {
    case ScrollView::TouchEvent::Began:
      // Must come first: the next lines change both values isCoasting() reads.
      stoppedCoasting = isCoasting();
      isTouching = true;
      history.clear();
      velocity = {};
      lastPosition = target->containerPosition();
      break;
    case ScrollView::TouchEvent::Moved:
      break;
    case ScrollView::TouchEvent::Ended:
    case ScrollView::TouchEvent::Cancelled:
      // Without a frame between touch and release the velocity stays zero. Movements of 4, 6 and 8
      // give 6 per frame.
      if (!history.empty()) {
        Vec2 sum;
        for (const Vec2& movement : history) sum += movement;
        velocity += sum / static_cast<float>(history.size());
      }
      isTouching = false;
      break;
  }
}

void ScrollViewController::update(float) {
  if (!target) return;
  if (isTouching) {
    const Vec2 p = target->containerPosition();
    history.push_back(p - lastPosition);
    while (history.size() > HISTORY_FRAME) history.pop_front();
    lastPosition = p;
    return;
  }
  const Vec2 p = target->containerPosition();
  Vec2 q = p + velocity;
  const engine::Size inner = target->innerContainerSize(), view = target->viewSize();
  const engine::Size range{inner.width - view.width, inner.height - view.height};
  const Vec2 free = q;
  // The container's position runs from -range to 0: content 1000 high in a view of 400 moves
  // between -600 and 0.
  if (q.y > 0) q.y = 0;
  if (q.y < -range.height) q.y = -range.height;
  if (q.x > 0) q.x = 0;
  if (q.x < -range.width) q.x = -range.width;
  // The movement made; an axis that ran into an end stops there at once, without bounce.
  velocity = q - p;
  if (q.x != free.x) velocity.x = 0;
  if (q.y != free.y) velocity.y = 0;
  target->setContainerPosition(q);
  deceleration(velocity);
}
