/*
 * Drives one player's round by taps and touches: splash, title, menu, practice page, back to the
 * title, then a reset from the settings. After the steps the test compares what the screen shows
 * with the save data and with the pictures on disk, so the two have to agree. The steps build on
 * one another: the score earned in practice is what the menu stamp, the title bars and the reset
 * are checked against. After a scene change the test waits out the fade and looks its layer up
 * afresh instead of using a pointer from the scene that was left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/screen_fit.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/text/label.h"
#include "practice/detail.h"
#include "screens/cover.h"
#include "screens/menu_page.h"
#include "screens/my_button.h"
#include "screens/setting.h"
#include "screens/start.h"
#include "tests/chardata/character_files.h"
#include "tests/screens/screen_fixture.h"

namespace {

namespace keys = save_keys;

// The size given to launch(). It also names the test instance, so two entries in the list must not
// be equal.
struct Screen {
  int width, height;
};

// One player's whole round through the game, from a fresh install, touching
// only where a player would: every step is a tap at the node on screen.
class WholeGameTest : public ScreenTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The wait comes first, so that no picture is still being written while the base fixture takes
  // down what it set up.
  void TearDown() override {
    engine::PendingWrites::instance().waitForAll();
    ScreenTest::TearDown();
  }

  // Past a scene change's fade through black, with input held during it.
  void pastTheFade() { driver_->wait(0.6); }

  // Takes the phase as a pointer to one of Director's touch methods, so that began, moved and
  // ended share one conversion to pixels. The first argument is 0 for all three, which makes them
  // parts of the same touch.
  static void touch(engine::Vec2 design, void (engine::Director::*phase)(int, engine::Vec2)) {
    (director().*phase)(0, pixelOf(design));
  }
  // A stroke along the character's own centre line, in the page's coordinates.
  void writeAlongCentreLines(Detail* page) {
    // One touch per line: points p0, p1, p2 give began p0, moved p1, moved p2, ended p2. A line
    // needs at least one point, as front() and back() are taken without a check.
    for (const chardata_test::Line& line : chardata_test::centreLines().at(page->cumoji())) {
      std::vector<engine::Vec2> points;
      // Two conversions: the geometry turns a grid point into page coordinates, the page turns
      // those into world space. The points are collected before the first touch, so a stroke is
      // laid out from a single state of the page.
      for (engine::Vec2 q : line)
        points.push_back(page->convertToWorldSpace(page->geometry().gridPoint(q.x, q.y)));
      touch(points.front(), &engine::Director::touchBegan);
      for (std::size_t k = 1; k < points.size(); ++k) {
        touch(points[k], &engine::Director::touchMoved);
        // Lets a sixtieth of a second pass between moves, so the game runs while the stroke is
        // being made instead of getting the points all at once.
        driver_->wait(1 / 60.0);
      }
      touch(points.back(), &engine::Director::touchEnded);
    }
  }

  static float bar(Start* title, int tag) { return title->childByTag(tag)->contentSize().width; }
  // The cast is unchecked: the tag has to belong to a Label that is on the title.
  static std::string label(Start* title, int tag) {
    return static_cast<engine::Label*>(title->childByTag(tag))->string();
  }
  // Used for the fresh install and again after the reset, which therefore has to bring the title
  // back to the same state.
  static void expectEmptyBars(Start* title) {
    for (int tag : {1, 2, 3, 4}) EXPECT_EQ(bar(title, tag), 0) << "bar " << tag;
    EXPECT_EQ(label(title, 5), "0");
    EXPECT_EQ(label(title, 6), "0");
  }

  // The grade of the stamp drawn on character n's cell, 0 for none.
  static int stampOnCell(MenuPage* menu, int n) {
    engine::Node* cell = nullptr;
    for (engine::Node* child : menu->content()->children())
      if (dynamic_cast<MyButton*>(child) && child->tag() == n) cell = child;
    // -1 keeps a missing cell apart from a cell without a stamp, so expecting 0 also proves that
    // the cell is there.
    if (!cell) return -1;
    for (int grade = 1; grade <= 3; ++grade)
      for (int variant = 1; variant <= 3; ++variant) {
        // A stamp is recognised by comparing texture pointers, which relies on the cache handing
        // out the same texture the menu drew with.
        engine::Texture* stamp = engine::ImageCache::instance().load("stamp/stamp" + std::to_string(grade) +
                                                                     "_" + std::to_string(variant) + ".png");
        for (engine::Node* child : menu->content()->children()) {
          auto* sprite = dynamic_cast<engine::Sprite*>(child);
          // Stamps are siblings of the cells, not children, so the exact position links the two.
          // The null check keeps a picture that did not load from matching a sprite without a
          // texture.
          if (sprite && stamp && sprite->texture() == stamp && sprite->position() == cell->position())
            return grade;
        }
      }
    return 0;
  }

  bool pictureExists(const std::string& name) const { return std::filesystem::exists(data_.path() / name); }
};

TEST_P(WholeGameTest, SplashTitleMenuPracticeBackTitleSettingsResetTitle) {
  launch(GetParam().width, GetParam().height);
  ASSERT_NE(layerOf<Cover>(), nullptr);
  // No tap here: the splash has to leave by itself within this time.
  driver_->wait(5.0);
  pastTheFade();

  Start* title = layerOf<Start>();
  ASSERT_NE(title, nullptr) << "the splash leaves for the title";
  expectEmptyBars(title);
  EXPECT_FLOAT_EQ(SaveData::loadFloat(keys::screenScale()), 1.0f);

  tap(itemWithTag(title, 201));
  EXPECT_EQ(SaveData::loadInt(keys::player()), 1);
  pastTheFade();
  MenuPage* menu = layerOf<MenuPage>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(stampOnCell(menu, 1), 0);

  engine::Node* a = nullptr;
  for (engine::Node* child : menu->content()->children())
    if (dynamic_cast<MyButton*>(child) && child->tag() == 1) a = child;
  ASSERT_NE(a, nullptr);
  tap(a);
  EXPECT_EQ(SaveData::loadInt(keys::character()), 1);
  pastTheFade();
  Detail* page = layerOf<Detail>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cumoji(), 1);
  EXPECT_EQ(page->playerNo(), 1);

  driver_->wait(1.35);  // the page slides in and the countdown starts
  writeAlongCentreLines(page);
  driver_->wait(1.35);  // stamp, particles, thumbnail, digits
  EXPECT_EQ(page->grade(), 1);
  // Kept for the checks on the title, when the practice page is no longer on screen. As this is
  // the first attempt, the same number must also be the best score.
  const int score = page->score();
  EXPECT_GE(score, 85);
  EXPECT_EQ(SaveData::loadInt(keys::attemptScore(1, 1, 1)), score);
  EXPECT_EQ(SaveData::loadInt(keys::attemptCount(1, 1)), 1);
  EXPECT_EQ(SaveData::loadInt(keys::bestScore(1, 1)), score);
  EXPECT_NE(page->childByTag(Detail::kStampTag), nullptr);
  EXPECT_NE(page->childByTag(Detail::kOnesTag), nullptr);
  EXPECT_EQ(page->archiveStrip()->thumbnailCount(), 1);
  EXPECT_FALSE(page->isBusy());
  EXPECT_FALSE(page->parts()->isHolding());

  tap(page->parts()->childByTag(DetailParts::kBackMenuTag)->children().front());
  pastTheFade();
  menu = layerOf<MenuPage>();
  ASSERT_NE(menu, nullptr) << "the practice page's back button leaves for the menu";
  EXPECT_EQ(stampOnCell(menu, 1), 1);
  EXPECT_EQ(stampOnCell(menu, 2), 0);
  // The picture is written in the background, so looking on disk is only meaningful once the
  // pending writes are done.
  engine::PendingWrites::instance().waitForAll();
  EXPECT_TRUE(pictureExists("paper1_1_1.png"));

  tap(menu->childByTag(MenuPage::kBackMenuTag)->children().front());
  pastTheFade();
  title = layerOf<Start>();
  ASSERT_NE(title, nullptr);
  // A bar grows by 0.0176 per point, so a score of 90 gives a width of 1.584. The tolerance of
  // 0.001 is smaller than one point's share, so a score that is off by one fails.
  const float perPoint = 176.0f / 10000;
  EXPECT_NEAR(bar(title, 1), score * perPoint, 1e-3) << "player 1's first attempts";
  EXPECT_NEAR(bar(title, 3), score * perPoint, 1e-3) << "player 1's best";
  // Bars 2 and 4 must stay empty: the attempt may not be counted for anyone but player 1.
  EXPECT_EQ(bar(title, 2), 0);
  EXPECT_EQ(bar(title, 4), 0);
  EXPECT_EQ(label(title, 5), "0");

  tap(itemWithTag(title, 203));
  pastTheFade();
  Setting* settings = layerOf<Setting>();
  ASSERT_NE(settings, nullptr);
  tap(itemWithTag(settings, 1));
  const auto dialogs = childrenOf<ModalLayer>(settings);
  ASSERT_EQ(dialogs.size(), 1u);
  // Item 199 confirms the reset. The scores and the picture must be gone right after this tap, as
  // no further wait follows.
  tap(itemWithTag(dialogs.front(), 199));
  EXPECT_TRUE(childrenOf<ModalLayer>(settings).empty());
  EXPECT_EQ(SaveData::loadInt(keys::attemptScore(1, 1, 1)), 0);
  EXPECT_EQ(SaveData::loadInt(keys::attemptCount(1, 1)), 0);
  EXPECT_EQ(SaveData::loadInt(keys::bestScore(1, 1)), 0);
  EXPECT_FALSE(pictureExists("paper1_1_1.png"));

  tap(itemWithTag(settings, 100));
  pastTheFade();
  title = layerOf<Start>();
  ASSERT_NE(title, nullptr) << "the settings' back button leaves for the title";
  expectEmptyBars(title);
}

// The two sizes differ in shape as well, 9:16 and 2:3. The generated names, such as 640x960, keep
// to the letters and digits gtest allows.
INSTANTIATE_TEST_SUITE_P(Screens, WholeGameTest, ::testing::Values(Screen{1080, 1920}, Screen{640, 960}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
