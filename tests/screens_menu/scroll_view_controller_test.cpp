/*
 * Puts a scroll view and its controller on a bare layer, moves one finger over it frame by frame
 * and checks where the container stands. The controller takes its speed from the movements of the
 * frames before the release, then carries the list on, slowing it until it is slow enough to stop
 * or reaches an end. Positions run from 200 - 1000 = -800 at the top of the list to 0 at its foot.
 */
#include "screens/scroll_view_controller.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace {

using engine::Vec2;

// A 100 × 200 window on a 100 × 1000 list at the lower left of the design area.
class ScrollViewControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    // Few pixels: these tests step many frames and look at positions only.
    useScreen(64, 96);
    engine::Layer* layer = runLayer();
    view_ = engine::ScrollView::create({100, 200});
    view_->setBounceEnabled(false);
    view_->setInnerContainerSize({100, 1000});
    layer->addChild(view_);
    controller_ = ScrollViewController::create();
    controller_->setTarget(view_);
    layer->addChild(controller_);
  }

  static Vec2 pixel(Vec2 design) { return director().view()->designToPixels().apply(design); }
  void down(Vec2 at) { director().touchBegan(1, pixel(at)); }
  void move(Vec2 at) { director().touchMoved(1, pixel(at)); }
  void up(Vec2 at) { director().touchEnded(1, pixel(at)); }

  // Moves the finger by `step` points in each of `moving` frames, holds it
  // still for `resting` frames, and lifts it.
  void drag(Vec2 step, int moving, int resting = 0) {
    // Starts in the middle of the window. Six upward steps of 25 take the finger to y 250, outside
    // the window, and the drag must go on there.
    Vec2 at{50, 100};
    down(at);
    for (int i = 0; i < moving; ++i) {
      at += step;
      move(at);
      frames(1);
    }
    frames(resting);
    up(at);
  }
  float y() const { return view_->containerPosition().y; }

  engine::ScrollView* view_ = nullptr;
  ScrollViewController* controller_ = nullptr;
};

TEST_F(ScrollViewControllerTest, TakesOverTheViewsInertia) {
  EXPECT_FALSE(view_->isInertiaEnabled());
  EXPECT_EQ(y(), -800) << "a vertical view opens at its top";
}

TEST_F(ScrollViewControllerTest, AFlingStopsExactlyAtEitherEndWithoutOvershoot) {
  for (float direction : {1.0f, -1.0f}) {
    // Halfway, so both ends are 400 points off. After 150 points of dragging 250 remain, which a
    // speed of 25 losing five percent a frame covers, as it could run nearly 500.
    view_->setContainerPosition({0, -400});
    drag({0, 25 * direction}, 6);
    const float end = direction > 0 ? 0.0f : -800.0f;
    const float released = controller_->currentVelocity().y;
    EXPECT_NEAR(released, 25 * direction, 1e-3) << "the average of the last frames' movements";
    float previous = y();
    bool arrived = false;
    for (int frame = 0; frame < 120 && !arrived; ++frame) {
      frames(1);
      ASSERT_GE(y(), -800);
      ASSERT_LE(y(), 0);
      ASSERT_GE((y() - previous) * direction, 0) << "never turns back";
      previous = y();
      arrived = y() == end;
    }
    ASSERT_TRUE(arrived) << "direction " << direction;
    EXPECT_EQ(controller_->currentVelocity().y, 0);
    frames(5);
    EXPECT_EQ(y(), end) << "no bounce";
  }
}

TEST_F(ScrollViewControllerTest, ReleaseAfterRestingTenFramesCoastsNothing) {
  struct Case {
    int restFrames;
    bool coasts;
  };
  // Nine still frames leave some movement among those the release averages, ten leave none.
  for (const Case& c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{20, false}}) {
    view_->setContainerPosition({0, -400});
    drag({0, 10}, 4, c.restFrames);
    const float released = y();
    EXPECT_EQ(controller_->isCoasting(), c.coasts) << c.restFrames;
    frames(10);
    EXPECT_EQ(y() != released, c.coasts) << c.restFrames;
    // Lets the coasting die out before the next case sets a new position.
    frames(200);
  }
}

TEST_F(ScrollViewControllerTest, ANewTouchWhileCoastingStopsTheListAtOnce) {
  view_->setContainerPosition({0, -600});
  drag({0, 8}, 5);
  frames(3);
  ASSERT_TRUE(controller_->isCoasting());
  EXPECT_FALSE(controller_->touchStoppedCoasting());
  down({50, 100});
  const float stopped = y();
  frames(5);
  EXPECT_EQ(y(), stopped);
  up({50, 100});
  frames(5);
  EXPECT_EQ(y(), stopped);
  // Still true after the finger lifts, so whoever handles the release can tell a stopping touch
  // from a tap.
  EXPECT_TRUE(controller_->touchStoppedCoasting());
}

TEST_F(ScrollViewControllerTest, AContainerNoWiderThanTheViewHoldsXAtZero) {
  // Sideways movement is allowed here, so x stays at 0 only because the container and the view are
  // both 100 wide.
  view_->setDirection(engine::ScrollView::Direction::Both);
  view_->setContainerPosition({0, -400});
  drag({12, 12}, 5);
  for (int i = 0; i < 30; ++i) {
    frames(1);
    ASSERT_EQ(view_->containerPosition().x, 0);
    ASSERT_EQ(controller_->currentVelocity().x, 0);
  }
  view_->setContainerPosition({-30, y()});
  frames(1);
  EXPECT_EQ(view_->containerPosition().x, 0) << "the clamp holds while idle too";
}

TEST(ScrollViewControllerDeceleration, SlowsByFivePercentAndStopsWhenBothAxesAreSlow) {
  struct Case {
    Vec2 before, after;
  };
  // A speed of 0.1 itself counts as slow, but both axes must be slow to stop: in the second case y
  // is 0.05, yet x at 0.2 keeps both going, each times 0.95.
  for (const Case& c : {Case{{10, -20}, {9.5f, -19}}, Case{{0.2f, 0.05f}, {0.19f, 0.0475f}},
                        Case{{0.1f, -0.1f}, {0, 0}}, Case{{0.05f, 3}, {0.0475f, 2.85f}}}) {
    Vec2 velocity = c.before;
    ScrollViewController::defaultDeceleration(velocity);
    EXPECT_NEAR(velocity.x, c.after.x, 1e-6) << c.before.x << "," << c.before.y;
    EXPECT_NEAR(velocity.y, c.after.y, 1e-6) << c.before.x << "," << c.before.y;
  }
}

}  // namespace
