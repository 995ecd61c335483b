/*
 * Tests the director and what it drives: screen fitting, timers, per-frame updates, scene changes
 * and actions. Each test builds a small scene, advances it by a known number of frames and
 * compares the resulting state. A frame lasts 1/60 second, so durations are checked as frame
 * counts, such as 0.5 seconds as 30 frames. No test waits on real time.
 */
#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/render/renderer.h"
#include "engine_fixture.h"

using engine::Vec2;

namespace {

using DirectorTest = EngineTest;

// The larger of width / 320 and height / 480 sets the scale, and the other axis is cropped equally
// on both sides. For 1080 x 1920 that is max(3.375, 4) = 4, so 1080 / 4 = 270 units are visible
// and the origin is (320 - 270) / 2 = 25. The expected content scale is a different figure: 640
// over the visible width in each row.
TEST_F(DirectorTest, NoBorderPolicyVisibleAreaAndContentScale) {
  struct Case {
    int width, height;
    engine::Size visible;
    Vec2 origin;
    float contentScale;
  };
  const Case cases[] = {
      {640, 960, {320, 480}, {0, 0}, 2.0f},                 // 2:3 shows the whole design area
      {1080, 1920, {270, 480}, {25, 0}, 2.0f * 320 / 270},  // tall phone: narrower
      {1536, 2048, {320, 426.6667f}, {0, 26.6667f}, 2.0f},  // 3:4 tablet: shorter
  };
  for (const Case& c : cases) {
    useScreen(c.width, c.height);
    const engine::Size visible = director().visibleSize();
    EXPECT_NEAR(visible.width, c.visible.width, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(visible.height, c.visible.height, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(director().visibleOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(director().visibleOrigin().y, c.origin.y, 1e-3);
    EXPECT_NEAR(director().contentScaleFactor(), c.contentScale, 1e-4);
    // The visible rectangle is centred on the design point (160, 240) and fills the screen.
    EXPECT_NEAR(director().pixelToDesign({c.width / 2.0f, c.height / 2.0f}).x, 160, 1e-3);
    // Screen pixels count down from the top and design points count up from the bottom, so pixel
    // (0, 0) maps to the upper edge of the visible area, 26.67 + 426.67 on the tablet.
    const Vec2 topLeft = director().pixelToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-3);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-3);
  }
}

TEST_F(DirectorTest, TimersRunInFrameTimeAndCancelByKey) {
  engine::Layer* layer = runLayer();
  std::vector<std::string> events;
  layer->scheduleOnce([&](float) { events.push_back("once@" + std::to_string(director().frameCount())); },
                      1.0f, "once");
  layer->schedule([&](float) { events.push_back("tick@" + std::to_string(director().frameCount())); }, 0.5f,
                  "tick");
  layer->scheduleOnce([&](float) { events.push_back("cancelled"); }, 0.2f, "gone");
  // Cancelled before any frame has run, so its event must never show up in the list.
  layer->unschedule("gone");
  frames(60);
  // Due in the same frame, timers fire in the order they were scheduled.
  EXPECT_EQ(events, (std::vector<std::string>{"tick@30", "once@60", "tick@60"}));
  layer->unschedule("tick");
  frames(60);
  EXPECT_EQ(events.size(), 3u);
  // Rescheduling under a key in use replaces the timer.
  int count = 0;
  // Both timers would be due at frame 6, within the 10 frames run. A count of 11 would mean both
  // fired, and 1 that the first was kept.
  layer->scheduleOnce([&](float) { count += 1; }, 0.1f, "k");
  layer->scheduleOnce([&](float) { count += 10; }, 0.1f, "k");
  frames(10);
  EXPECT_EQ(count, 10);
}

TEST_F(DirectorTest, PerFrameUpdateRunsEachFrameOnlyWhileRunning) {
  struct Counter : engine::Node {
    int updates = 0;
    float lastDelta = 0;
    void update(float dt) override { ++updates, lastDelta = dt; }
  };
  engine::Layer* layer = runLayer();
  engine::Ptr<Counter> counter = engine::create<Counter>();
  counter->scheduleUpdate();  // scheduled before it enters: waits until then
  frames(3);
  EXPECT_EQ(counter->updates, 0);
  layer->addChild(counter.get());
  frames(3);
  EXPECT_EQ(counter->updates, 3);
  EXPECT_FLOAT_EQ(counter->lastDelta, 1.0f / 60);
  // The node stays in the running scene, so only the unscheduling can explain the count standing
  // still.
  counter->unscheduleUpdate();
  frames(3);
  EXPECT_EQ(counter->updates, 3);
}

TEST_F(DirectorTest, StoppedLoopDrawsNothingAndRunsNoCallBack) {
  engine::Layer* layer = runLayer();
  int fired = 0;
  layer->schedule([&](float) { ++fired; }, 0.1f, "t");
  director().stopAnimation();
  // Two seconds' worth of frames, enough for the 0.1 second timer to fire many times if time still
  // passed.
  frames(120);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(director().frameCount(), 0);
  director().startAnimation();
  // Six frames are just 0.1 seconds: a single call shows that the stopped time is not made up
  // afterwards.
  frames(6);
  EXPECT_EQ(fired, 1);  // resumes where it was
}

TEST_F(DirectorTest, FadeSwapsScenesHalfwayAndHoldsInputThroughout) {
  engine::Ptr<engine::Layer> first = runLayer();  // kept to look at after its scene has gone
  engine::Scene* second = engine::Scene::create();
  int touches = 0;
  // Both scenes get a listener, so a touch let through on either side of the swap would be
  // counted.
  for (engine::Node* node : {static_cast<engine::Node*>(first.get()), static_cast<engine::Node*>(second)}) {
    auto* listener = engine::TouchListener::create();
    listener->onBegan = [&](const engine::Touch&) { return ++touches, true; };
    director().events().addTouchListener(listener, node);
  }
  // Half a second is 30 frames: 15 to black and 15 back. Alpha climbs by 255 / 15 = 17 a frame,
  // and alphas[k] holds the value after frame k + 1.
  director().replaceScene(second, 0.5f);
  std::vector<int> alphas;
  for (int frame = 1; frame <= 30; ++frame) {
    director().step();
    alphas.push_back(director().fadeAlpha());
    // The fade ends with frame 30, when input opens again, so the touches that must be ignored
    // stop at frame 29.
    if (frame < 30) {
      director().touchBegan(0, {100, 100});
      director().touchEnded(0, {100, 100});
    }
    if (frame == 14) {
      EXPECT_NE(director().runningScene(), second);
    }
    if (frame == 15) {
      EXPECT_EQ(director().runningScene(), second);
    }
  }
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(alphas[0], 17);  // 1/15 of the way to black
  EXPECT_EQ(alphas[13], 238);
  EXPECT_EQ(alphas[14], 255);  // black at the swap
  EXPECT_EQ(alphas[28], 17);
  EXPECT_FALSE(director().isTransitioning());
  EXPECT_FALSE(first->isRunning());
  // Only the new scene's listener may answer now; a total of 2 would mean the old scene still
  // receives touches.
  director().touchBegan(0, {100, 100});
  EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, ActionsReachTheirEndStates) {
  engine::Layer* layer = runLayer();
  engine::Node* node = engine::Node::create();
  layer->addChild(node);
  node->setPosition(10, 10);
  node->runAction(engine::MoveTo::create(0.5f, {40, 70}));
  node->runAction(engine::RotateTo::create(0.5f, 90));
  // Halfway through 30 frames both actions, running side by side, are at their midpoints: x is (10
  // + 40) / 2 = 25 and the rotation is 45.
  frames(15);
  EXPECT_NEAR(node->position().x, 25, 1e-3);
  EXPECT_NEAR(node->rotation(), 45, 1e-3);
  frames(15);
  EXPECT_EQ(node->position(), (Vec2{40, 70}));
  EXPECT_FLOAT_EQ(node->rotation(), 90);
  // Finished actions must leave the node rather than linger at their end state.
  EXPECT_EQ(node->runningActionCount(), 0);

  std::vector<long long> calls;
  node->runAction(engine::Sequence::create(
      {engine::Delay::create(1.0f),
       engine::CallBack::create([&] { calls.push_back(director().frameCount()); }),
       engine::MoveTo::create(0.25f, {0, 0}),
       engine::CallBack::create([&] { calls.push_back(director().frameCount()); })}));
  // Read after runAction but before any frame, so the expected call times count from the
  // sequence's first frame.
  const long long start = director().frameCount();
  frames(120);
  // The delay takes 60 frames and the move 15 more. The callbacks take no frame of their own,
  // otherwise the second would come later than start + 75.
  EXPECT_EQ(calls, (std::vector<long long>{start + 60, start + 75}));
  EXPECT_EQ(node->position(), (Vec2{0, 0}));
}

TEST_F(DirectorTest, ReplacingFromInsideACallBackLeavesTheOldSceneSafely) {
  engine::Layer* layer = runLayer();
  engine::Scene* next = engine::Scene::create();
  // The layer running this action belongs to the scene being replaced, so the change is requested
  // while that scene's own actions are being stepped.
  layer->runAction(engine::CallBack::create([&] { director().replaceScene(next); }));
  frames(3);
  EXPECT_EQ(director().runningScene(), next);
}

}  // namespace
