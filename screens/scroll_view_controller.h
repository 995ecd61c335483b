#pragma once

#include <deque>
#include <functional>

#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"

// Gives a scroll view momentum of its own: while the finger is down the view
// follows it and the controller records how far the content moved each frame;
// on release the average of the last frames becomes a velocity per frame that
// coasts, stops dead at either end and decays.
class ScrollViewController : public engine::Node {
 public:
  static constexpr int HISTORY_FRAME = 10;
  using Deceleration = std::function<void(engine::Vec2& velocity)>;

  static ScrollViewController* create() { return engine::create<ScrollViewController>(); }

  // Takes over the view's inertia and its touch-event listener.
  void setTarget(engine::ScrollView* scrollView);
  static void defaultDeceleration(engine::Vec2& velocity);

  void update(float dt) override;

  engine::Vec2 currentVelocity() const { return velocity; }
  bool isCoasting() const { return !isTouching && (velocity.x != 0 || velocity.y != 0); }
  // Whether the latest touch on the view began while the content was coasting:
  // such a touch only stops the list.
  bool touchStoppedCoasting() const { return stoppedCoasting; }

 private:
  void onTouch(engine::ScrollView::TouchEvent event);

  engine::ScrollView* target = nullptr;
  bool isTouching = false;
  engine::Vec2 velocity;
  engine::Vec2 lastPosition;
  std::deque<engine::Vec2> history;
  Deceleration deceleration = defaultDeceleration;
  bool stoppedCoasting = false;
};
