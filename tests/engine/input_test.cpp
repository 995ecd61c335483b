/*
 * Sends touches and key releases through the director and checks which listeners hear them, in
 * what order and in which coordinates. Listeners are tied to nodes, and a new touch is offered
 * from the topmost node down. A listener that claims the touch at its beginning also gets its
 * moves and its end; one that declines hears no more of it. The fixture's log records the calls as
 * name:event strings.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

using engine::Touch;
using engine::TouchListener;

namespace {

class InputTest : public EngineTest {
 protected:
  // A listener on `node` that records what it sees under `name`.
  TouchListener* listen(engine::Node* node, const std::string& name, bool claims, bool swallows) {
    auto* listener = TouchListener::create();
    listener->swallowsTouches = swallows;
    // The comma logs first and then returns the claim. The name is copied into the closure because
    // the parameter is gone by the time a touch arrives, while the log is reached through this.
    listener->onBegan = [=, this](const Touch&) { return log.push_back(name + ":began"), claims; };
    listener->onMoved = [=, this](const Touch&) { log.push_back(name + ":moved"); };
    listener->onEnded = [=, this](const Touch&) { log.push_back(name + ":ended"); };
    director().events().addTouchListener(listener, node);
    return listener;
  }
  void tap() {
    // One touch id ties the three calls together. The nodes in these tests are given no size, and
    // their listeners are asked all the same: being asked does not depend on being hit.
    director().touchBegan(0, {320, 480});
    director().touchMoved(0, {330, 480});
    director().touchEnded(0, {330, 480});
  }
  std::vector<std::string> log;
};

TEST_F(InputTest, WhatIsDrawnOnTopIsAskedFirstAndSwallowingHidesTheRest) {
  engine::Layer* layer = runLayer();
  engine::Node* bottom = engine::Node::create();
  engine::Node* top = engine::Node::create();
  engine::Node* topChild = engine::Node::create();
  layer->addChild(top, 5);
  // Added after top but with a lower z order, so drawing order and not the order of adding must
  // decide.
  layer->addChild(bottom, 1);
  top->addChild(topChild, -1);  // drawn before its parent
  listen(bottom, "bottom", true, false);
  listen(topChild, "topChild", true, false);
  listen(top, "top", false, false);
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "topChild:began", "bottom:began", "topChild:moved",
                                           "bottom:moved", "topChild:ended", "bottom:ended"}));

  log.clear();
  engine::Node* modal = engine::Node::create();
  layer->addChild(modal, 10);
  // The earlier listeners are still registered, yet hear not even the beginning.
  listen(modal, "modal", true, true);
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"modal:began", "modal:moved", "modal:ended"}));
}

TEST_F(InputTest, ASwallowerThatDeclinesPassesTheTouchOn) {
  engine::Layer* layer = runLayer();
  engine::Node* under = engine::Node::create();
  engine::Node* over = engine::Node::create();
  layer->addChild(under, 0);
  layer->addChild(over, 1);
  listen(under, "under", true, false);
  // Swallowing takes effect only together with a claim.
  listen(over, "over", false, true);
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"over:began", "under:began", "under:moved", "under:ended"}));
}

TEST_F(InputTest, HiddenOrDetachedNodesAreNotAsked) {
  engine::Layer* layer = runLayer();
  engine::Node* hidden = engine::Node::create();
  layer->addChild(hidden);
  listen(hidden, "hidden", true, false);
  // Hidden after its listener was added, so visibility has to be looked up when the touch arrives.
  hidden->setVisible(false);
  engine::Node* detached = engine::Node::create();
  // No parent holds this node, so the test keeps a reference of its own until the end.
  detached->retain();
  listen(detached, "detached", true, false);
  tap();
  EXPECT_TRUE(log.empty());
  detached->release();
}

TEST_F(InputTest, ViewPixelsArriveAsDesignPoints) {
  // No borders means the larger scale, max(1080 / 320, 1920 / 480) = 4. The screen then shows 1080
  // / 4 = 270 of the 320 points across, which cuts (320 - 270) / 2 = 25 from each side. Pixels
  // count down from the top and points up from the bottom, so pixel row 1920 is y = 0.
  useScreen(1080, 1920);
  engine::Layer* layer = runLayer();
  Touch seen;
  auto* listener = TouchListener::create();
  listener->onBegan = [&](const Touch& touch) { return seen = touch, true; };
  director().events().addTouchListener(listener, layer);
  director().touchBegan(3, {0, 1920});     // bottom-left pixel of the screen
  EXPECT_NEAR(seen.location.x, 25, 1e-3);  // the visible origin
  EXPECT_NEAR(seen.location.y, 0, 1e-3);
  EXPECT_EQ(seen.id, 3);
}

TEST_F(InputTest, KeyReleaseReachesKeyListeners) {
  engine::Layer* layer = runLayer();
  std::vector<engine::Key> keys;
  auto* listener = engine::KeyListener::create();
  listener->onKeyReleased = [&](engine::Key key) { keys.push_back(key); };
  director().events().addKeyListener(listener, layer);
  director().keyReleased(engine::Key::Back);
  EXPECT_EQ(keys, (std::vector<engine::Key>{engine::Key::Back}));
}

}  // namespace
