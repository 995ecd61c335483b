/*
 * Compares the layout a practice page works out for itself with the one it has after the title has
 * measured the screen, and pins some numbers of that layout. A parameterised test opens the page
 * on a fresh store, keeps its geometry and a frame with one stroke, then goes through the title,
 * menu and practice scenes and compares both again. The two openings share one saved-data store,
 * so the fresh one has to come first. Two plain tests build a PageGeometry directly and need no
 * scene.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/core/director.h"
#include "engine/render/image.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;

struct Screen {
  const char* name;
  int width, height;
};
const Screen kScreens[] = {{"classic-phone", 640, 960},  {"tall-phone", 1080, 2400},
                           {"fhd-phone", 1080, 1920},    {"small-phone", 480, 800},
                           {"square", 1000, 1000},       {"tablet-3x4", 1536, 2048},
                           {"tablet-10x16", 1200, 1920}, {"landscape-1280x800", 1280, 800}};

// Floats are compared exactly: both openings must reach the same values, not close ones. A failed
// expectation does not stop the test, so one run names all the fields that differ.
void expectSameLayout(const PageGeometry& a, const PageGeometry& b, const std::string& screen) {
  EXPECT_EQ(a.fit.fixRate, b.fit.fixRate) << screen;
  EXPECT_EQ(a.fit.visibleOrigin, b.fit.visibleOrigin) << screen;
  EXPECT_EQ(a.fit.visibleSize, b.fit.visibleSize) << screen;
  EXPECT_EQ(a.screen.visibleSize, b.screen.visibleSize) << screen;
  EXPECT_EQ(a.pageScale, b.pageScale) << screen;
  EXPECT_EQ(a.frameSize, b.frameSize) << screen;
  EXPECT_EQ(a.retryButtonSize, b.retryButtonSize) << screen;
  EXPECT_EQ(a.screenScale, b.screenScale) << screen;
  EXPECT_EQ(a.paperTop(), b.paperTop()) << screen;
  EXPECT_EQ(a.inkTargetSize(), b.inkTargetSize()) << screen;
  EXPECT_EQ(a.pictureSize(), b.pictureSize()) << screen;
}

bool samePixels(const engine::Image& a, const engine::Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class OpenedDirectlyTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The first stroke of あ along its centre line, then a drawn frame.
  engine::Image writeFirstStroke() {
    untilWriting();
    std::vector<engine::Vec2> points;
    for (engine::Vec2 q : chardata_test::centreLines().at(1)[0]) points.push_back(grid(q.x, q.y));
    stroke(points);
    return drawFrame();
  }
};

// Opened by the command line on a fresh data directory, the page has no
// "scale" the title stored; it must look as it does opened from the menu,
// after the title ran.
TEST_P(OpenedDirectlyTest, APageOnAFreshStoreLooksLikeOneOpenedAfterTheTitle) {
  const Screen& screen = GetParam();
  open(screen.width, screen.height, 1);
  ASSERT_EQ(SaveData::loadFloat(save_keys::screenScale()), 0.0f) << "a fresh store";
  // A copy, because the scene changes below replace the page this geometry belongs to.
  const PageGeometry fresh = detail()->geometry();
  const engine::Image freshFrame = writeFirstStroke();

  engine::Director& director = engine::Director::instance();
  director.replaceScene(createTitleScene());
  advance(0.1, true);
  // Without a stored scale here both openings would run on the same data and the comparison would
  // prove nothing.
  ASSERT_NE(SaveData::loadFloat(save_keys::screenScale()), 0.0f) << "the title measures the screen";
  director.replaceScene(createMenuScene());
  advance(0.1, true);
  director.replaceScene(createPracticeScene());
  advance(0.1, true);
  ASSERT_NE(detail(), nullptr);
  expectSameLayout(fresh, detail()->geometry(), screen.name);
  EXPECT_TRUE(samePixels(freshFrame, writeFirstStroke())) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenedDirectlyTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.name;
                           // GoogleTest allows no hyphen in a parameter name, so "tall-phone"
                           // becomes "tall_phone".
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(PageGeometryTest, SquarerScreensAreLaidOutAsThreeByFourAndShownSmaller) {
  const ScreenFit square = ScreenFit::of({0, 0}, {320, 320});
  const PageGeometry page = PageGeometry::of(square, {260, 260}, {60, 40}, 1);
  // A square is less tall than 3:4, so it is laid out 320 * 4 / 3 = 426.67 high and shown at 320 /
  // 426.67 = 0.75. The paper's top is then 426.67 * 20 / 480 = 17.78 above the centre, plus 130,
  // half of the 260 frame.
  EXPECT_FLOAT_EQ(page.fit.visibleSize.height, 320 * 4.0f / 3);
  EXPECT_FLOAT_EQ(page.pageScale, 0.75f);
  EXPECT_FLOAT_EQ(page.paperTop(), page.fit.visibleCenter.y + page.fit.visibleSize.height * 20 / 480 + 130);
  const PageGeometry tall = PageGeometry::of(ScreenFit::of({0, 0}, {320, 568}), {260, 260}, {60, 40}, 1);
  EXPECT_FLOAT_EQ(tall.pageScale, 1.0f);
}

TEST(PageGeometryTest, AGridPointReadsBackAsItself) {
  // The visible area starts at y = 10, so an offset applied in one direction but not in the other
  // would show.
  const PageGeometry page = PageGeometry::of(ScreenFit::of({0, 10}, {270, 600}), {220, 220}, {50, 40}, 1);
  for (const engine::Vec2 q : {engine::Vec2{0, 0}, {240, 120}, {480, 480}, {13.5f, 401}}) {
    const engine::Vec2 back = page.toGrid(page.gridPoint(q.x, q.y));
    EXPECT_NEAR(back.x, q.x, 1e-3f);
    EXPECT_NEAR(back.y, q.y, 1e-3f);
  }
}

}  // namespace
