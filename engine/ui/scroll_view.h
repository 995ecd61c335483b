#pragma once

#include <functional>

#include "engine/core/input.h"
#include "engine/core/node.h"

namespace engine {

// A window of `viewSize` points onto a larger inner container, which is clipped
// to the window and dragged by the finger. The view's content size is its view
// size; the container's content size is the inner container size, never
// smaller than the view. Positions of the container run from
// (view − inner) to 0 on each scrolling axis: 0 shows its lower-left part.
//
// With bounce the container can be dragged past an end, against growing
// resistance, and springs back on release; without, it stops at the ends.
// With inertia it coasts on after a fling.
//
// Children added to the view go into the container, so that they scroll.
class ScrollView : public Node {
 public:
  enum class Direction { Vertical, Horizontal, Both };
  enum class TouchEvent { Began, Moved, Ended, Cancelled };
  using Listener = std::function<void(ScrollView* sender, TouchEvent event)>;

  // With no container given the view makes an empty one.
  static ScrollView* create(Size viewSize, Node* container = nullptr) {
    return engine::create<ScrollView>(viewSize, container);
  }
  bool init(Size viewSize, Node* container);

  void setViewSize(Size size) { setContentSize(size); }
  Size viewSize() const { return contentSize(); }
  Node* container() const { return container_; }
  // Replaces the inner container; the old one is removed.
  void setContainer(Node* container);
  // Sets the container's content size; a vertical view then shows its top.
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction direction() const { return direction_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaEnabled(bool on) { inertia_ = on; }
  bool isInertiaEnabled() const { return inertia_; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }

  Vec2 containerPosition() const;
  void setContainerPosition(Vec2 position);
  // The lowest container position on each axis (the highest is 0).
  Vec2 minimumPosition() const;

  // One listener; setting another replaces it.
  void setTouchEventListener(Listener listener) { listener_ = std::move(listener); }

  // Whether a world point lies inside the view's window (and the windows of
  // the scroll views around it).
  bool viewContains(Vec2 world) const;
  bool isDragging() const { return dragging_; }

  void update(float dt) override;
  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) override;

 protected:
  void insertChild(Node* child, int localZOrder, int tag) override;

 private:
  bool began(const Touch& touch);
  void moved(const Touch& touch);
  void finished(TouchEvent event);
  void emit(TouchEvent event);
  Vec2 axes() const;
  Vec2 clamped(Vec2 position) const;
  void drawScrollBar(Renderer& renderer, const Affine& world, float opacity);

  Node* container_ = nullptr;
  Ptr<TouchListener> touchListener_;
  Listener listener_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = true;
  bool inertia_ = true;
  bool scrollBar_ = true;
  bool dragging_ = false;
  Vec2 lastTouch_;
  Vec2 velocity_;  // points per second
  double lastMoveTime_ = 0;
};

}  // namespace engine
