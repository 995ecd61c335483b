/*
 * Keeps the scene tree and carries placement, opacity and lifecycle through it. insertChild and
 * detachChild link and unlink children, retaining and releasing them and passing on onEnter and
 * onExit when they apply. visit draws the sorted children around their parent, composing
 * transforms and opacity on the way down. Actions, timers and listeners live in the Director's
 * services, which the destructor and cleanup clear of this node.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
unsigned long long nextArrival = 0;
}

// The action manager and the event dispatcher hold plain pointers to the node, so they must forget
// it here. A child retained elsewhere survives, so its parent pointer is cleared.
Node::~Node() {
  Director& director = Director::instance();
  director.scheduler().unscheduleAll(this);
  director.actions().removeAll(this);
  director.events().removeListenersFor(this);
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::addChild(Node* child) {
  if (child) insertChild(child, child->localZOrder_, child->tag_);
}
void Node::addChild(Node* child, int localZOrder) {
  if (child) insertChild(child, localZOrder, child->tag_);
}
void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child) insertChild(child, localZOrder, tag);
}

void Node::insertChild(Node* child, int localZOrder, int tag) {
  if (child->parent_ || child == this) {
    log("a node was added to a second parent; ignored");
    return;
  }
  child->retain();
  child->parent_ = this;
  child->tag_ = tag;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = ++nextArrival;
  // upper_bound lands after equal values: a child with z 0 added to 0, 0, 5 goes to index 2.
  auto place = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
    return a->localZOrder_ < b->localZOrder_;
  });
  children_.insert(place, child);
  // Last, so that onEnter finds the child already linked.
  if (running_) child->onEnter();
}

void Node::setLocalZOrder(int z) {
  localZOrder_ = z;
  if (!parent_) return;
  // Renumbered even when z is unchanged, which puts the node after its equals: calling this with 0
  // on the first of A, B, C at z 0 gives B, C, A.
  orderOfArrival_ = ++nextArrival;
  std::stable_sort(parent_->children_.begin(), parent_->children_.end(), [](const Node* a, const Node* b) {
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                              : a->orderOfArrival_ < b->orderOfArrival_;
  });
}

void Node::detachChild(Node* child, bool cleanup) {
  // Exit and cleanup run while the parent link still stands; release comes last because it may
  // destroy the child.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  std::erase(children_, child);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
  // This may drop the last reference, so the node may be gone when the call returns.
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Affine Node::nodeToParentTransform() const {
  const double radians = rotation_ * std::numbers::pi / 180.0;
  const float cosine = static_cast<float>(std::cos(radians)), sine = static_cast<float>(std::sin(radians));
  const Affine rotateScale{cosine * scaleX_, -sine * scaleX_, sine * scaleY_, cosine * scaleY_, 0, 0};
  // Applied right to left: anchor offset, scale and rotation, then position. For size 100 x 50,
  // anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), the corner (0, 0) goes to
  // (-50, -25), then (-100, -50), then (100, 50).
  return Affine::translation(position_.x, position_.y) * rotateScale *
         Affine::translation(-anchor_.x * contentSize_.width, -anchor_.y * contentSize_.height);
}

Affine Node::nodeToWorldTransform() const {
  Affine transform = nodeToParentTransform();
  for (const Node* up = parent_; up; up = up->parent_) transform = up->nodeToParentTransform() * transform;
  return transform;
}

Rect Node::boundingBox() const {
  const Affine t = nodeToParentTransform();
  // Two corners would not do once the node is rotated: 100 x 50 turned by 90 degrees gives a 50 x
  // 100 box.
  const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                           t.apply({contentSize_.width, contentSize_.height}),
                           t.apply({0, contentSize_.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

void Node::onEnter() {
  // Set before the loop, so a child added here by another child's onEnter, which the copy lacks,
  // enters through insertChild.
  running_ = true;
  for (Node* child : std::vector<Node*>(children_))
    if (!child->running_) child->onEnter();
}

void Node::onExit() {
  running_ = false;
  for (Node* child : std::vector<Node*>(children_))
    if (child->running_) child->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  Director::instance().events().removeListenersFor(this);
  for (Node* child : std::vector<Node*>(children_)) child->cleanup();
}

Action* Node::runAction(Action* action) {
  // The action starts now, and a move or rotation captures its starting value, but it gets no
  // steps until the node runs.
  if (action) Director::instance().actions().add(action, this);
  return action;
}

void Node::stopAllActions() { Director::instance().actions().removeAll(this); }

int Node::runningActionCount() const { return Director::instance().actions().count(this); }

void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
  Director::instance().scheduler().scheduleOnce(this, std::move(callback), delay, key);
}

void Node::schedule(Callback callback, float interval, const std::string& key) {
  Director::instance().scheduler().scheduleRepeating(this, std::move(callback), interval, key);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() { Director::instance().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }
void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAll(this); }

void Node::visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) {
  if (!visible_) return;
  const Affine world = parentWorld * nodeToParentTransform();
  // opacity_ 128 under a parent at 1.0 gives about 0.5, which the children are multiplied by in
  // turn.
  const float opacity = parentOpacity * opacity_ / 255.0f;
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
    children_[i]->visit(renderer, world, opacity);
  draw(renderer, world, opacity);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

bool Layer::init() {
  // Read once, at creation; without a view the size is zero.
  setContentSize(Director::instance().designSize());
  return true;
}

bool Scene::init() {
  setContentSize(Director::instance().designSize());
  return true;
}

bool ColorLayer::init(Color4 color) { return init(color, Director::instance().designSize()); }

bool ColorLayer::init(Color4 color, Size size) {
  setContentSize(size);
  setColor({color.r, color.g, color.b});
  // The alpha becomes node opacity, so it fades the layer's children too.
  setOpacity(color.a);
  return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size size = contentSize();
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}),
                           world.apply({size.width, size.height}), world.apply({0, size.height})};
  const Color3 c = color();
  // visit has already multiplied in the layer's own alpha, so it is not applied again.
  renderer.fillQuad(corners, {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(opacity * 255))});
}

}  // namespace engine
