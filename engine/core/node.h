#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Action;
class Renderer;

// A node of the scene graph. Its children are owned through their reference
// counts; they are kept sorted by local z-order, insertion order breaking ties.
//
// Positions are in the parent's coordinates, in design points, y growing upward.
// The anchor point (fractions of the content size) is the point that sits at
// the position and about which the node scales and rotates. Rotation is in
// degrees, clockwise.
class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  static Node* create() { return engine::create<Node>(); }
  virtual bool init() { return true; }
  ~Node() override;

  // Geometry.
  void setPosition(Vec2 position) { position_ = position; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 position() const { return position_; }
  void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
  Vec2 anchorPoint() const { return anchor_; }
  virtual void setContentSize(Size size) { contentSize_ = size; }
  Size contentSize() const { return contentSize_; }
  void setScale(float scale) { scaleX_ = scaleY_ = scale; }
  void setScaleX(float scale) { scaleX_ = scale; }
  void setScaleY(float scale) { scaleY_ = scale; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  float rotation() const { return rotation_; }

  // Appearance. Opacity multiplies down the tree; colour tints this node only.
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t opacity() const { return opacity_; }
  void setColor(Color3 color) { color_ = color; }
  Color3 color() const { return color_; }

  // Tree.
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);
  void addChild(Node* child, int localZOrder, int tag);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* childByTag(int tag) const;
  const std::vector<Node*>& children() const { return children_; }
  Node* parent() const { return parent_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setLocalZOrder(int z);
  int localZOrder() const { return localZOrder_; }

  // Transforms.
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToWorldSpace(Vec2 p) const { return nodeToWorldTransform().apply(p); }
  Vec2 convertToNodeSpace(Vec2 p) const { return worldToNodeTransform().apply(p); }
  // The content rectangle transformed into the parent's coordinates (its bounding box).
  Rect boundingBox() const;

  // Lifecycle: a node is running while it is part of the running scene. Actions,
  // timers and listeners of a node that is not running wait until it enters.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops the actions, timers and listeners of this node and all its descendants.
  virtual void cleanup();

  // Actions.
  Action* runAction(Action* action);
  void stopAllActions();
  int runningActionCount() const;

  // Timers, in seconds of frame-loop time. A key names a timer of this node;
  // scheduling under a key that is in use replaces that timer.
  using Callback = std::function<void(float)>;
  void scheduleOnce(Callback callback, float delay, const std::string& key);
  void schedule(Callback callback, float interval, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) { (void)dt; }
  void unscheduleAll();

  // Drawing: children with negative z first, then this node, then the rest.
  // `world` maps this node's coordinates to view pixels.
  virtual void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity);
  virtual void draw(Renderer& renderer, const Affine& world, float opacity) {
    (void)renderer, (void)world, (void)opacity;
  }

 protected:
  // Every addChild ends here; a node that keeps its children elsewhere (a
  // scroll view's container) redirects them.
  virtual void insertChild(Node* child, int localZOrder, int tag);

 private:
  void detachChild(Node* child, bool cleanup);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3 color_;

  std::vector<Node*> children_;
  Node* parent_ = nullptr;
  int tag_ = kNoTag;
  int localZOrder_ = 0;
  unsigned long long orderOfArrival_ = 0;
  bool running_ = false;
};

// A full-screen container: its content size is the design size.
class Layer : public Node {
 public:
  static Layer* create() { return engine::create<Layer>(); }
  bool init() override;
};

// A layer filled with one colour.
class ColorLayer : public Layer {
 public:
  static ColorLayer* create(Color4 color) { return engine::create<ColorLayer>(color); }
  static ColorLayer* create(Color4 color, Size size) { return engine::create<ColorLayer>(color, size); }
  bool init(Color4 color);
  bool init(Color4 color, Size size);
  void draw(Renderer& renderer, const Affine& world, float opacity) override;
};

// The root of what is on screen.
class Scene : public Node {
 public:
  static Scene* create() { return engine::create<Scene>(); }
  bool init() override;
};

}  // namespace engine
