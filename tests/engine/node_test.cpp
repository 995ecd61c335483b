/*
 * Checks the node tree: transforms to and from the world, bounding boxes, the order and tags of
 * children, and who keeps a child alive. Nodes from create are held by the release pool until a
 * parent or the test takes a reference, so a test that looks at a node after its removal retains
 * it first. The tests of actions and timers run a real scene and step the director at 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine_fixture.h"

using engine::Node;
using engine::Vec2;

namespace {

// Transforms work in floats, and rotation leaves small errors, so points are compared with a
// tolerance.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

using NodeTest = EngineTest;

TEST_F(NodeTest, AnchorScaleAndRotationComposeIntoWorldTransform) {
  Node* parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize({10, 20});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(10, 0);
  parent->addChild(child);

  // The anchor (5, 10) sits at the child's position inside the parent.
  expectNear(child->convertToWorldSpace({5, 10}), {120, 50});
  // From the anchor (0, 0) is (-5, -10); adding the position (10, 0) gives (5, -10), the parent's
  // scale makes it (10, -20), and its position (100, 50) gives (110, 30).
  expectNear(child->convertToWorldSpace({0, 0}), {110, 30});
  expectNear(child->convertToNodeSpace({110, 30}), {0, 0});

  // Rotation is clockwise: a point to the right of the anchor moves down.
  child->setRotation(90);
  expectNear(child->convertToWorldSpace({10, 10}), {120, 40});
  // Scale applies before rotation: (5, 0) from the anchor becomes (15, 0), then (0, -15), and ends
  // at (120, 20). Rotating first would leave the point at (120, 40).
  child->setScaleX(3);
  expectNear(child->convertToWorldSpace({10, 10}), {120, 20});
  expectNear(child->convertToNodeSpace(child->convertToWorldSpace({7, 3})), {7, 3});
}

TEST_F(NodeTest, BoundingBoxIsInParentCoordinates) {
  Node* node = Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 1.0f});
  node->setPosition(100, 200);
  node->setScale(0.5f);
  // Scaled by half, the node is 20 x 10. The anchor is the middle of its top edge, so the box
  // reaches 10 to either side of x = 100 and from y = 200 down to 190.
  const engine::Rect box = node->boundingBox();
  EXPECT_FLOAT_EQ(box.minX(), 90);
  EXPECT_FLOAT_EQ(box.maxX(), 110);
  EXPECT_FLOAT_EQ(box.minY(), 190);
  EXPECT_FLOAT_EQ(box.maxY(), 200);
}

TEST_F(NodeTest, ChildrenSortByZOrderThenInsertionAndTagsAreReplaced) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* d = Node::create();
  b->setTag(202);
  // The second argument is the z order, the third the tag.
  parent->addChild(a, 2, 1);
  parent->addChild(b, 1, 70);  // the tag given when adding wins
  parent->addChild(c, 2, 3);
  parent->addChild(d, -1, 4);
  EXPECT_EQ(parent->children(), (std::vector<Node*>{d, b, a, c}));
  EXPECT_EQ(b->tag(), 70);
  EXPECT_EQ(parent->childByTag(70), b);
  EXPECT_EQ(parent->childByTag(202), nullptr);
  a->setLocalZOrder(2);  // re-setting moves it behind its equals
  EXPECT_EQ(parent->children(), (std::vector<Node*>{d, b, c, a}));

  parent->removeChildByTag(3);
  parent->removeChildByTag(999);  // absent tag: nothing happens
  EXPECT_EQ(parent->children(), (std::vector<Node*>{d, b, a}));
}

TEST_F(NodeTest, ParentOwnsChildrenAndRemovalWithCleanupStopsEverything) {
  engine::Layer* layer = runLayer();
  Node* child = Node::create();
  layer->addChild(child);
  // Drops the reference that create left in the pool.
  engine::ReleasePool::drain();
  EXPECT_EQ(child->referenceCount(), 1);  // held by the parent only

  int fired = 0, touched = 0;
  child->retain();  // keep it observable after removal
  child->runAction(engine::MoveTo::create(1, {100, 0}));
  child->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
  auto* listener = engine::TouchListener::create();
  listener->onBegan = [&](const engine::Touch&) { return ++touched, true; };
  director().events().addTouchListener(listener, child);

  layer->removeChild(child, true);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->runningActionCount(), 0);
  EXPECT_FALSE(child->isScheduled("later"));
  director().touchBegan(0, {10, 10});
  // 20 frames are a third of a second: the timer was due after 0.1 s and the move would be well
  // under way, so either would show if it had survived.
  frames(20);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(touched, 0);
  EXPECT_EQ(child->position(), Vec2{});
  child->release();
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActionsForReuse) {
  engine::Layer* layer = runLayer();
  Node* child = Node::create();
  layer->addChild(child);
  child->runAction(engine::MoveTo::create(1, {60, 0}));
  // Removal gives up the parent's reference; without this one the child would be destroyed. It is
  // released once the layer holds the child again.
  child->retain();
  layer->removeChild(child, false);
  frames(30);  // not running: the action waits
  EXPECT_EQ(child->position(), Vec2{});
  layer->addChild(child);
  child->release();
  // 60 frames make up the full second the move takes, so it must have kept its place without
  // running down while the child was out of the tree.
  frames(60);
  expectNear(child->position(), {60, 0});
}

}  // namespace
