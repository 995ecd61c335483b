// What a window needs of the frame loop: the game in an upright area of a
// wide frame, the paper beside it, and frames drawn only when they change.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/action.h"
#include "engine/sprite/render_target.h"
#include "engine/sprite/sprite.h"
#include "tests/engine_widgets/widget_fixture.h"

namespace {

class WindowFramesTest : public WidgetTest {
 protected:
  // A screen whose design area is fitted to at most a 3:4 upright area.
  void useUprightScreen(int width, int height) {
    useScreen(width, height);
    director().view()->setWidestShape(3.0f / 4);
    director().setContentScaleFactor(2.0f / (director().visibleSize().width / 320));
  }

  // A full-screen picture (320 x 480 points), blue on its left half, green on its right.
  void halves(const std::string& name) {
    engine::Image image(640, 960);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        std::uint8_t* p = image.at(x, y);
        const bool left = x < image.width / 2;
        p[0] = 40, p[1] = left ? 60 : 170, p[2] = left ? 220 : 60, p[3] = 255;
      }
    const auto png = engine::encodePng(image);
    assets_.write("images/" + name, std::string(png.begin(), png.end()));
  }

  static std::array<std::uint8_t, 3> rgbAt(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
  }
};

TEST_F(WindowFramesTest, WideFramesShowTheDesignAreaInAnUprightAreaCentred) {
  struct Case {
    int width, height;
    engine::Rect area;
    engine::Size visible;
  };
  const Case cases[] = {
      {640, 960, {{0, 0}, {640, 960}}, {320, 480}},             // upright: the whole frame
      {1536, 2048, {{0, 0}, {1536, 2048}}, {320, 426.6667f}},   // exactly 3:4: the whole frame
      {1000, 1000, {{125, 0}, {750, 1000}}, {320, 426.6667f}},  // square
      {1280, 800, {{340, 0}, {600, 800}}, {320, 426.6667f}},
      {1920, 1080, {{555, 0}, {810, 1080}}, {320, 426.6667f}},
  };
  for (const Case& c : cases) {
    useUprightScreen(c.width, c.height);
    const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(director().view()->playArea(), c.area) << screen;
    EXPECT_NEAR(director().visibleSize().width, c.visible.width, 1e-3) << screen;
    EXPECT_NEAR(director().visibleSize().height, c.visible.height, 1e-3) << screen;
    // The area's corners are the visible rectangle's.
    const engine::Vec2 topLeft = director().pixelToDesign(c.area.origin);
    const engine::Vec2 bottomRight = director().pixelToDesign({c.area.maxX(), c.area.maxY()});
    EXPECT_NEAR(topLeft.x, director().visibleOrigin().x, 1e-3) << screen;
    EXPECT_NEAR(bottomRight.x, director().visibleOrigin().x + c.visible.width, 1e-3) << screen;
    EXPECT_NEAR(bottomRight.y, director().visibleOrigin().y, 1e-3) << screen;
  }
  // Without a widest shape a wide frame is covered as before.
  useScreen(1280, 800);
  EXPECT_EQ(director().view()->playArea(), (engine::Rect{{0, 0}, {1280, 800}}));
}

TEST_F(WindowFramesTest, BesideTheAreaTheSurroundGoesOnMirroredAndTheSceneIsNotDrawn) {
  halves("paper.png");
  useUprightScreen(1280, 800);
  director().setSurround("paper.png");
  // Red everywhere the scene reaches, far past the visible rectangle.
  engine::Layer* layer = runLayer();
  auto* red = engine::ColorLayer::create({230, 40, 40, 255}, {4000, 4000});
  red->setPosition(-2000, -2000);
  layer->addChild(red);
  const engine::Image frame = screen();
  const std::array<std::uint8_t, 3> redRgb{230, 40, 40}, blue{40, 60, 220}, green{40, 170, 60};
  EXPECT_EQ(rgbAt(frame, 340, 400), redRgb);
  EXPECT_EQ(rgbAt(frame, 939, 400), redRgb);
  // The picture, 600 pixels wide at this scale, covers the area; its copies
  // beside are mirrored, so that each meets the area with the area's own edge column.
  EXPECT_EQ(rgbAt(frame, 339, 400), blue);
  EXPECT_EQ(rgbAt(frame, 20, 400), green);
  EXPECT_EQ(rgbAt(frame, 940, 400), green);
  EXPECT_EQ(rgbAt(frame, 1270, 400), blue);
}

TEST_F(WindowFramesTest, TouchesBesideTheAreaReachNothing) {
  useUprightScreen(1280, 800);
  engine::Layer* layer = runLayer();
  std::vector<std::string> seen;
  auto* listener = engine::TouchListener::create();
  listener->onBegan = [&](const engine::Touch&) { return seen.push_back("began"), true; };
  listener->onMoved = [&](const engine::Touch&) { seen.push_back("moved"); };
  listener->onEnded = [&](const engine::Touch&) { seen.push_back("ended"); };
  director().events().addTouchListener(listener, layer);
  for (const float x : {100.0f, 339.0f, 941.0f, 1200.0f}) {
    director().touchBegan(0, {x, 400});
    director().touchMoved(0, {640, 400});
    director().touchEnded(0, {640, 400});
  }
  EXPECT_TRUE(seen.empty());
  // A touch begun inside may leave the area and still end.
  director().touchBegan(0, {640, 400});
  director().touchMoved(0, {100, 400});
  director().touchEnded(0, {100, 400});
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(WindowFramesTest, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  engine::Layer* layer = runLayer();
  engine::Sprite* sprite = engine::Sprite::create("red.png");
  sprite->setPosition(100, 100);
  layer->addChild(sprite);
  const double frame = director().frameInterval();
  EXPECT_TRUE(director().advance(frame)) << "the first frame";
  EXPECT_FALSE(director().advance(frame));
  sprite->setPosition(101, 100);
  EXPECT_TRUE(director().advance(frame)) << "a move";
  EXPECT_FALSE(director().advance(frame));
  // Another picture of the same size in the same place.
  sprite->setTexture("green.png");
  EXPECT_TRUE(director().advance(frame)) << "a new picture";
  sprite->setOpacity(128);
  EXPECT_TRUE(director().advance(frame)) << "a fade of the sprite";
  EXPECT_FALSE(director().advance(frame));
  // Ink laid into a render target changes what its sprite shows.
  engine::RenderTarget* target = engine::RenderTarget::create({50, 50});
  layer->addChild(target);
  EXPECT_TRUE(director().advance(frame));
  engine::Sprite* brush = engine::Sprite::create("dot.png");
  brush->setPosition(10, 10);
  target->begin();
  target->drawNode(brush);
  target->end();
  EXPECT_TRUE(director().advance(frame)) << "ink";
  EXPECT_FALSE(director().advance(frame));
  director().requestRedraw();
  EXPECT_TRUE(director().advance(frame)) << "asked for";
  // Work that waits for the drawn frame gets one.
  bool ran = false;
  director().runAfterNextDraw([&](engine::Renderer&) { ran = true; });
  EXPECT_TRUE(director().advance(frame));
  EXPECT_TRUE(ran);
}

TEST_F(WindowFramesTest, AStillSceneIsIdleUntilItsNextCallBack) {
  engine::Layer* layer = runLayer();
  constexpr double kNever = std::numeric_limits<double>::infinity();
  director().advance(director().frameInterval());
  EXPECT_TRUE(director().isIdle());
  EXPECT_EQ(director().secondsToNextCallback(), kNever);

  bool fired = false;
  engine::Sprite* mover = engine::Sprite::create("red.png");
  layer->addChild(mover);
  // After three seconds a one-second move starts.
  layer->scheduleOnce(
      [&](float) {
        fired = true;
        mover->runAction(engine::MoveTo::create(1, {100, 0}));
      },
      3, "start");
  EXPECT_TRUE(director().isIdle());
  EXPECT_NEAR(director().secondsToNextCallback(), 3, 1e-9);
  director().advance(1);
  EXPECT_NEAR(director().secondsToNextCallback(), 2, 1e-9);
  // A long sleep reaches the timer, but the move it starts begins with this frame.
  director().advance(2.5);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(director().isIdle()) << "a move under way";
  EXPECT_LT(mover->position().x, 5);
  for (int i = 0; i < 61; ++i) director().advance(director().frameInterval());
  EXPECT_EQ(mover->position().x, 100);
  EXPECT_TRUE(director().isIdle());

  layer->scheduleUpdate();
  EXPECT_FALSE(director().isIdle()) << "a per-frame update";
  layer->unscheduleUpdate();
  director().replaceScene(engine::Scene::create(), 0.5f);
  EXPECT_FALSE(director().isIdle()) << "a fade";
  for (int i = 0; i < 31; ++i) director().advance(director().frameInterval());
  EXPECT_TRUE(director().isIdle());

  runLayer()->scheduleOnce([](float) {}, 1, "due");
  director().stopAnimation();
  EXPECT_EQ(director().secondsToNextCallback(), kNever) << "a stopped loop waits for nothing";
  director().startAnimation();
}

}  // namespace
