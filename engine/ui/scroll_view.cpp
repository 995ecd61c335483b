/*
 * Scrolls a container node by moving its lower-left corner, clips it to the view and draws scroll
 * bars over it. While a finger is down, began, moved and finished own the motion and estimate
 * velocity_; afterwards update takes over, first coasting on that velocity and then springing back
 * to the allowed range. dragging_ separates the two phases. Positions pass through
 * containerPosition and setContainerPosition, which hide the container's anchor, and limits come
 * from minimumPosition through clamped.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Coasting slows by this factor per second; it stops below kStopSpeed.
constexpr float kFrictionPerSecond = 0.05f;
// In points per second, like velocity_.
constexpr float kStopSpeed = 10;
// Fraction of the way back to the end covered per second when springing back.
constexpr float kSpringRate = 12;
// Past an end a drag moves the container this much of the finger's way.
constexpr float kOverscrollResistance = 0.5f;

// With lowest -300, 20 becomes 0 and -350 becomes -300. The inner min keeps the bounds in order,
// as std::clamp requires, should lowest be positive.
float clampAxis(float value, float lowest) { return std::clamp(value, std::min(lowest, 0.0f), 0.0f); }

}  // namespace

bool ScrollView::init(Size viewSize, Node* container) {
  setContentSize(viewSize);
  setContainer(container ? container : Node::create());
  touchListener_ = TouchListener::create();
  // Widgets inside see the touch first; the view takes it when they let it through.
  touchListener_->swallowsTouches = false;
  touchListener_->onBegan = [this](const Touch& touch) { return began(touch); };
  touchListener_->onMoved = [this](const Touch& touch) { moved(touch); };
  touchListener_->onEnded = [this](const Touch&) { finished(TouchEvent::Ended); };
  touchListener_->onCancelled = [this](const Touch&) { finished(TouchEvent::Cancelled); };
  Director::instance().events().addTouchListener(touchListener_.get(), this);
  // Coasting and springing back happen in update, so the view needs it each frame.
  scheduleUpdate();
  return true;
}

void ScrollView::setContainer(Node* container) {
  // Ignoring null keeps container_ set once init has run; the position and size methods use it
  // unchecked.
  if (!container || container == container_) return;
  if (container_) removeChild(container_);
  // Must be set before addChild: insertChild compares against container_ to put the container in
  // the view itself rather than inside a container.
  container_ = container;
  addChild(container_);
}

// The container itself, or any child added before there is one, becomes a direct child; everything
// else is handed on to the container.
void ScrollView::insertChild(Node* child, int localZOrder, int tag) {
  if (child == container_ || !container_) {
    Node::insertChild(child, localZOrder, tag);
    return;
  }
  container_->addChild(child, localZOrder, tag);
}

void ScrollView::setInnerContainerSize(Size size) {
  container_->setContentSize(size);
  Vec2 position = containerPosition();
  // The origin is at the bottom, so the top shows at the lowest position: a view 400 high with an
  // inner height of 1000 gives y = -600. Other directions keep their position.
  if (direction_ == Direction::Vertical) position.y = minimumPosition().y;
  setContainerPosition(position);
}

Size ScrollView::innerContainerSize() const {
  const Size inner = container_->contentSize(), view = viewSize();
  // Taking the larger size keeps minimumPosition at or below 0, so content smaller than the view
  // has no room to scroll.
  return {std::max(inner.width, view.width), std::max(inner.height, view.height)};
}

Vec2 ScrollView::minimumPosition() const {
  const Size inner = innerContainerSize(), view = viewSize();
  return {view.width - inner.width, view.height - inner.height};
}

Vec2 ScrollView::axes() const {
  // A mask of 1 for an axis that scrolls and 0 for one that does not; moved multiplies the
  // finger's step by it.
  return {direction_ == Direction::Vertical ? 0.0f : 1.0f, direction_ == Direction::Horizontal ? 0.0f : 1.0f};
}

Vec2 ScrollView::clamped(Vec2 position) const {
  const Vec2 lowest = minimumPosition();
  return {clampAxis(position.x, lowest.x), clampAxis(position.y, lowest.y)};
}

// The container's lower-left corner in the view's coordinates, whatever its anchor.
Vec2 ScrollView::containerPosition() const {
  const Size size = container_->contentSize();
  const Vec2 anchor = container_->anchorPoint();
  return container_->position() - Vec2{anchor.x * size.width, anchor.y * size.height};
}

void ScrollView::setContainerPosition(Vec2 position) {
  const Size size = container_->contentSize();
  const Vec2 anchor = container_->anchorPoint();
  // The inverse of containerPosition. With anchor (0.5, 0.5) and size 600 by 1000, corner (0,
  // -600) puts the node at (300, -100).
  container_->setPosition(position + Vec2{anchor.x * size.width, anchor.y * size.height});
}

bool ScrollView::viewContains(Vec2 world) const {
  const Vec2 local = convertToNodeSpace(world);
  const Size size = viewSize();
  if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
  for (const Node* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    if (auto* outer = dynamic_cast<const ScrollView*>(ancestor); outer && !outer->viewContains(world))
      return false;
  }
  return true;
}

void ScrollView::emit(TouchEvent event) {
  if (!listener_) return;
  Ptr<ScrollView> keepAlive(this);
  listener_(this, event);
}

bool ScrollView::began(const Touch& touch) {
  // Only one drag at a time; a touch outside the visible window is left unclaimed.
  if (dragging_ || !viewContains(touch.location)) return false;
  dragging_ = true;
  lastTouch_ = touch.location;
  // Touching a coasting view stops it. The time stored next is the base for the first move's
  // speed.
  velocity_ = {};
  lastMoveTime_ = Director::instance().scheduler().time();
  emit(TouchEvent::Began);
  return true;
}

void ScrollView::moved(const Touch& touch) {
  const Vec2 axis = axes();
  // Both points are converted before subtracting, so the step is in the view's own units: in a
  // view scaled by 2, 10 world points move the container by 5.
  const Vec2 delta = convertToNodeSpace(touch.location) - convertToNodeSpace(lastTouch_);
  lastTouch_ = touch.location;
  Vec2 step{delta.x * axis.x, delta.y * axis.y};
  const Vec2 from = containerPosition();
  Vec2 to = from + step;
  if (bounce_) {
    // Each axis is judged separately. At y = 0 a step of 20 aims at 20, is clamped to 0, and so
    // moves only 10.
    const Vec2 inside = clamped(to);
    // Beyond an end the container follows the finger only part of the way.
    if (inside.x != to.x) to.x = from.x + step.x * kOverscrollResistance;
    if (inside.y != to.y) to.y = from.y + step.y * kOverscrollResistance;
  } else {
    to = clamped(to);
  }
  setContainerPosition(to);
  const double now = Director::instance().scheduler().time();
  // The scheduler time may not have advanced between two events; the floor of 1/120 second avoids
  // dividing by zero and absurd speeds.
  const float elapsed = static_cast<float>(std::max(now - lastMoveTime_, 1.0 / 120));
  lastMoveTime_ = now;
  // Uses the distance the container really moved, so resistance and end stops lower the speed too.
  // 10 points in 1/60 second is 600; starting from rest, the smoothing below makes that 420.
  const Vec2 moveVelocity = (to - from) / elapsed;
  // Smoothed, so one jittery event does not decide the fling.
  velocity_ = velocity_ * 0.3f + moveVelocity * 0.7f;
  emit(TouchEvent::Moved);
}

void ScrollView::finished(TouchEvent event) {
  dragging_ = false;
  // With no velocity left, update goes straight to the spring, or does nothing if the container is
  // within range.
  if (!inertia_) velocity_ = {};
  // A finger that rested before lifting does not fling.
  if (Director::instance().scheduler().time() - lastMoveTime_ > 0.1) velocity_ = {};
  emit(event);
}

void ScrollView::update(float dt) {
  if (dragging_ || dt <= 0) return;
  Vec2 position = containerPosition();
  const Vec2 inside = clamped(position);
  // Coasting comes first; the spring branch waits until the velocity has dropped to exactly zero.
  if (velocity_.x != 0 || velocity_.y != 0) {
    position += velocity_ * dt;
    // The power makes the slowing independent of frame rate: two half steps multiply to the same
    // factor as one whole step. After one second 600 has become 30.
    velocity_ = velocity_ * std::pow(kFrictionPerSecond, dt);
    if (velocity_.length() < kStopSpeed) velocity_ = {};
    const Vec2 limit = clamped(position);
    if (!bounce_) {
      // An axis that hits its end stops there, while the other may coast on.
      if (limit.x != position.x) velocity_.x = 0;
      if (limit.y != position.y) velocity_.y = 0;
      position = limit;
    } else {
      // Past an end the fling is braked hard, then the spring takes over.
      if (limit.x != position.x) velocity_.x *= 0.5f;
      if (limit.y != position.y) velocity_.y *= 0.5f;
    }
  } else if (inside.x != position.x || inside.y != position.y) {
    // At 60 frames per second this covers 0.2 of the remaining distance per frame. The cap at 1
    // prevents overshooting when a frame takes longer than 1/12 second.
    const float pull = std::min(1.0f, kSpringRate * dt);
    position = position + (inside - position) * pull;
    // Each step covers only a fraction of the rest, so without this snap the container would creep
    // towards the end.
    if ((inside - position).length() < 0.5f) position = inside;
  } else {
    return;
  }
  setContainerPosition(position);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) {
  if (!isVisible()) return;
  const Affine world = parentWorld * nodeToParentTransform();
  const Size size = viewSize();
  const Vec2 a = world.apply({0, 0}), b = world.apply({size.width, size.height});
  // Min and abs keep the rectangle's size positive when a negative scale swaps the corners.
  const Rect clip{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
  renderer.pushClip(clip);
  // Gets parentWorld, not world, which already includes the view's own transform. The bar is drawn
  // afterwards so that it lies over the content, and before popClip so that it stays clipped.
  Node::visit(renderer, parentWorld, parentOpacity);
  if (scrollBar_) drawScrollBar(renderer, world, parentOpacity * opacity() / 255.0f);
  renderer.popClip();
}

void ScrollView::drawScrollBar(Renderer& renderer, const Affine& world, float opacity) {
  constexpr float kThickness = 3, kInset = 2;
  const Size view = viewSize(), inner = innerContainerSize();
  const Vec2 lowest = minimumPosition(), position = containerPosition();
  const Color4 colour{128, 128, 128, static_cast<std::uint8_t>(std::lround(160 * opacity))};
  auto bar = [&](float x0, float y0, float x1, float y1) {
    const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}),
                             world.apply({x0, y1})};
    renderer.fillQuad(corners, colour);
  };
  if (direction_ != Direction::Horizontal && inner.height > view.height) {
    // The bar's share of the view equals the view's share of the content: 400 of 1000 gives a
    // length of 160. At position -300 of -600 progress is 0.5, so the bar starts at 240 * 0.5 =
    // 120.
    const float length = view.height * view.height / inner.height;
    // 0 while the bottom end shows, 1 at the top end.
    const float progress = std::clamp(position.y / lowest.y, 0.0f, 1.0f);
    const float y0 = (view.height - length) * progress;
    bar(view.width - kInset - kThickness, y0, view.width - kInset, y0 + length);
  }
  // Content wider than the view also makes lowest.x negative, so the division below never meets
  // zero. The clamp holds the bar within the view during overscroll.
  if (direction_ != Direction::Vertical && inner.width > view.width) {
    const float length = view.width * view.width / inner.width;
    const float progress = std::clamp(position.x / lowest.x, 0.0f, 1.0f);
    const float x0 = (view.width - length) * progress;
    bar(x0, kInset, x0 + length, kInset + kThickness);
  }
}

}  // namespace engine
