/*
 * Launches the game on a headless driver and checks how the design area fits each screen, the
 * start-up settings, and the frame loop across background and foreground. A launch calls
 * nativeApplicationInit(), builds a driver of a given pixel size and hands gameApp() to it.
 * Results are read from the one Director, which outlives each test, so the fixture ends it
 * afterwards.
 */
#include "app/game_app.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/runner/headless_driver.h"

namespace {

class GameAppTest : public ::testing::Test {
 protected:
  // The driver is a local of the test body and already gone here, so the view is cleared too.
  void TearDown() override {
    engine::Director::instance().end();
    engine::Director::instance().setView(nullptr);
  }
  engine::Director& director() { return engine::Director::instance(); }
};

TEST_F(GameAppTest, StartUpFitsTheDesignAreaToEachScreen) {
  struct Case {
    int width, height;
    float visibleWidth, visibleHeight, originX, originY, contentScale;
  };
  // The larger axis scale wins and the other axis is cropped evenly: 1080x1920 gives 3.375 and 4,
  // so 1080 / 4 = 270 units show and (320 - 270) / 2 = 25 are cut at the left.
  const Case cases[] = {
      {640, 960, 320, 480, 0, 0, 2.0f},
      {1080, 1920, 270, 480, 25, 0, 2.0f / (270.0f / 320)},
      {1536, 2048, 320, 426.6667f, 0, 26.6667f, 2.0f},
  };
  for (const Case& c : cases) {
    nativeApplicationInit();
    engine::HeadlessDriver driver(c.width, c.height);
    ASSERT_TRUE(driver.launch(*gameApp()));
    const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(director().designSize(), (engine::Size{320, 480})) << screen;
    EXPECT_NEAR(director().visibleSize().width, c.visibleWidth, 1e-3) << screen;
    EXPECT_NEAR(director().visibleSize().height, c.visibleHeight, 1e-3) << screen;
    EXPECT_NEAR(director().visibleOrigin().x, c.originX, 1e-3) << screen;
    EXPECT_NEAR(director().visibleOrigin().y, c.originY, 1e-3) << screen;
    EXPECT_NEAR(director().contentScaleFactor(), c.contentScale, 1e-5) << screen;
    EXPECT_DOUBLE_EQ(director().frameInterval(), 1.0 / 60);
    EXPECT_FALSE(director().displayStats());
    EXPECT_NE(director().runningScene(), nullptr);
  }
  EXPECT_EQ(engine::Files::instance().searchPaths(),
            (std::vector<std::string>{"images/", "fonts/", "sound/", "data/"}));
  const engine::ContextAttributes attributes = engine::Application::contextAttributes();
  EXPECT_EQ(attributes.depth, 24);
  EXPECT_EQ(attributes.stencil, 8);
  EXPECT_EQ(attributes.alpha, 8);
}

TEST_F(GameAppTest, BackgroundStopsTheFrameLoopAndForegroundResumesIt) {
  nativeApplicationInit();
  engine::HeadlessDriver driver(640, 960);
  ASSERT_TRUE(driver.launch(*gameApp()));
  int ticks = 0;
  director().runningScene()->schedule([&](float) { ++ticks; }, 0.5f, "probe");
  driver.wait(1.0);
  EXPECT_EQ(ticks, 2);
  driver.enterBackground();
  // The 3 s in the background are not made up: half a second after the return the count is 3, not
  // 9.
  const long long frames = director().frameCount();
  driver.wait(3.0);
  EXPECT_EQ(director().frameCount(), frames);
  EXPECT_EQ(ticks, 2);
  driver.enterForeground();
  driver.wait(0.5);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
