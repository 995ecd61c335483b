/*
 * Checks the title screen: what it shows and resets when it opens, how it fits differently shaped
 * screens, and where its buttons and the back key lead. A typical test launches a screen of a
 * given pixel size, seeds the store, then builds the title and reads its children by tag. Scores
 * must be stored before showTitle, because the bars and labels are read straight after it. Sounds
 * and banner calls come from recorders, which a test clears once the title is open when it wants
 * only the calls that follow.
 */
#include "screens/start.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/global_shared.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/text/label.h"
#include "screens/cover.h"
#include "screens/web_view.h"
#include "tests/screens/screen_fixture.h"

namespace {

class TitleTest : public ScreenTest {
 protected:
  Start* showTitle() { return show<Start>(Start::createScene()); }

  // Content width, which leaves the node's own scale out, so expected lengths are plain points
  // times 0.0176 on any screen.
  static float barLength(Start* title, int tag) { return title->childByTag(tag)->contentSize().width; }
  static std::string label(Start* title, int tag) {
    return static_cast<engine::Label*>(title->childByTag(tag))->string();
  }
  // The panel is recognised by its top-centre anchor, and the first sprite child with that anchor
  // wins. Null if there is none, so callers that go on to use the panel depend on that anchor
  // staying as it is.
  static engine::Sprite* linkPanel(Start* title) {
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(title))
      if (sprite->anchorPoint() == engine::Vec2{0.5f, 1}) return sprite;
    return nullptr;
  }
};

TEST_F(TitleTest, TheGameOpensOnTheSplashAndFadesToTheTitleAfterFiveSeconds) {
  launch(640, 960);
  EXPECT_NE(layerOf<Cover>(), nullptr);
  EXPECT_EQ(SaveData::loadInt(save_keys::menuVisits()), 0);
  // 4.9 s is just short of the change and must show no fade yet. The next 0.7 s brings the total
  // to 5.6 s, which leaves about 0.6 s for the fade to finish.
  driver_->wait(4.9);
  EXPECT_NE(layerOf<Cover>(), nullptr);
  EXPECT_FALSE(director().isTransitioning());
  driver_->wait(0.7);
  EXPECT_NE(layerOf<Start>(), nullptr);
}

TEST_F(TitleTest, FreshInstallShowsFourEmptyBarsAndTwoZeros) {
  launch(640, 960);
  // These three leftovers are made non-zero on purpose: the zeros expected below can then only
  // come from the title resetting them as it opens.
  globalShared::goodCounter = 3;
  SaveData::saveInt(save_keys::menuVisits(), 4);
  SaveData::saveInt(save_keys::leftByBack(), 1);
  Start* title = showTitle();
  ASSERT_NE(title, nullptr);
  for (int tag : {1, 2, 3, 4}) EXPECT_EQ(barLength(title, tag), 0) << tag;
  EXPECT_EQ(label(title, 5), "0");
  EXPECT_EQ(label(title, 6), "0");
  EXPECT_EQ(globalShared::goodCounter, 0);
  EXPECT_EQ(SaveData::loadInt(save_keys::menuVisits()), 0);
  EXPECT_EQ(SaveData::loadInt(save_keys::leftByBack()), 0);
  EXPECT_EQ(host_.banner, std::vector<bool>{true});
  const auto& calls = engine::Audio::instance().recordedCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, engine::AudioCall::Kind::PlayMusic);
  EXPECT_NE(calls.back().name.find("start.mp3"), std::string::npos);
  EXPECT_FALSE(calls.back().loop);
}

// "container.png" spans the full design width at every content scale, so the
// stored ratio is 1 on every screen.
TEST_F(TitleTest, ContainerAsWideAsTheVisibleAreaStoresScaleOne) {
  for (const auto& [width, height] : {std::pair{640, 960}, {1080, 1920}, {1536, 2048}}) {
    launch(width, height);
    // A wrong value is stored first, so reading 1 back proves that the title wrote it.
    SaveData::saveFloat(save_keys::screenScale(), 0.25f);
    showTitle();
    EXPECT_FLOAT_EQ(SaveData::loadFloat(save_keys::screenScale()), 1.0f) << width;
  }
}

TEST_F(TitleTest, TotalsReadPlayers1AndMinus130OnlyEachScoreTakenAsTheNearestOf0To100) {
  launch(640, 960);
  for (int character = 1; character <= 10; ++character) {
    // Ten characters give player 1 first scores of 500 and bests of 800, and player -130 firsts of
    // 900 and bests of 700. Player 2 and the second attempts hold 100s that would visibly lengthen
    // a bar if they were counted.
    SaveData::saveInt(save_keys::attemptScore(1, character, 1), 50);
    SaveData::saveInt(save_keys::bestScore(1, character), 80);
    SaveData::saveInt(save_keys::attemptScore(-130, character, 1), 90);
    SaveData::saveInt(save_keys::bestScore(-130, character), 70);  // below the first: no negative difference
    SaveData::saveInt(save_keys::attemptScore(2, character, 1), 100);
    SaveData::saveInt(save_keys::bestScore(2, character), 100);
    SaveData::saveInt(save_keys::attemptScore(1, character, 2), 100);  // a later attempt is not a first
  }
  // A hostile store: one huge and one negative value on player 1.
  SaveData::saveInt(save_keys::attemptScore(1, 150, 1), INT_MAX);
  // INT_MAX counts as 100 in both of player 1's totals and INT_MIN as 0, so the firsts become 600
  // and the bests 900. Adding the raw values would overflow an int.
  SaveData::saveInt(save_keys::bestScore(1, 150), INT_MAX);
  SaveData::saveInt(save_keys::attemptScore(1, 149, 1), INT_MIN);
  Start* title = showTitle();
  // Tags 1 and 3 are player 1's first and best totals, 2 and 4 those of player -130. For example,
  // 600 points give a bar of 10.56 units.
  EXPECT_NEAR(barLength(title, 1), (500 + 100) * 0.0176f, 1e-3);
  EXPECT_NEAR(barLength(title, 3), (800 + 100) * 0.0176f, 1e-3);
  EXPECT_NEAR(barLength(title, 2), 900 * 0.0176f, 1e-3);
  EXPECT_NEAR(barLength(title, 4), 700 * 0.0176f, 1e-3);
  // Label 5 is the gain from first to best, 900 - 600 = 300. For player -130 it would be 700 - 900
  // = -200, which is shown as 0.
  EXPECT_EQ(label(title, 5), "300");
  EXPECT_EQ(label(title, 6), "0");
}

// A total of 10 000 is 176 units before fixRate on every screen; full
// records would run past the screen, so the bar stops at its visible edge.
TEST_F(TitleTest, BarsAre176UnitsAtTenThousandAndFullRecordsEndAtTheScreensEdge) {
  for (const auto& [width, height] : {std::pair{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}}) {
    launch(width, height);
    for (int character = 1; character <= 150; ++character) {
      // The firsts add up to 100 * 100 = 10 000, or 176 units, and the bests to 150 * 100 = 15
      // 000, or 264 units before the cut at the edge.
      SaveData::saveInt(save_keys::attemptScore(1, character, 1), character <= 100 ? 100 : 0);
      SaveData::saveInt(save_keys::bestScore(1, character), 100);
    }
    Start* title = showTitle();
    const ScreenFit fit = ScreenFit::current();
    engine::Node* first = title->childByTag(1);
    EXPECT_FLOAT_EQ(first->contentSize().width, 176) << width;
    EXPECT_FLOAT_EQ(first->scaleX(), fit.fixRate);
    EXPECT_FLOAT_EQ(first->scaleY(), fit.fixRate * 1.2f);
    const engine::Rect full = title->childByTag(3)->boundingBox();
    EXPECT_NEAR(full.origin.x + full.size.width, fit.visibleOrigin.x + fit.visibleSize.width, 1e-3) << width;
    // The cut shortens only the drawn bar; the number still gives the whole gain, 15 000 - 10 000.
    EXPECT_EQ(label(title, 5), "5000");
  }
}

// Upright screens down to 3:4, tablets included, place the lower group by fixPoint.
TEST_F(TitleTest, TheLowerGroupStandsAtFixPointOnPhonesAndTablets) {
  struct Case {
    int width, height;
    engine::Vec2 player1;
  };
  // The expected points are written out as numbers, not computed with fixPoint, so a change in
  // that mapping shows up here.
  for (const Case& c : {Case{640, 960, {50, 93}}, Case{1080, 1920, {67.1875f, 115.96875f}},
                        Case{1536, 2048, {50, 82.6667f}}}) {
    launch(c.width, c.height);
    Start* title = showTitle();
    const engine::Vec2 at = itemWithTag(title, 201)->position();
    EXPECT_NEAR(at.x, c.player1.x, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(at.y, c.player1.y, 1e-3) << c.width << "x" << c.height;
  }
}

TEST_F(TitleTest, BothPlayerButtonsShowWholeAndApartOnEveryScreen) {
  for (const auto& [width, height] :
       {std::pair{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}, {1920, 1080}}) {
    launch(width, height);
    Start* title = showTitle();
    const ScreenFit fit = ScreenFit::current();
    const engine::Rect first = itemWithTag(title, 201)->boundingBox(),
                       second = itemWithTag(title, 70)->boundingBox();
    // The button tagged 70 is the lower one. Keeping it above the screen's foot and 201 above its
    // top edge keeps both clear of the foot.
    EXPECT_GE(second.minY(), fit.visibleOrigin.y) << width << "x" << height;
    EXPECT_GE(first.minY(), second.maxY()) << width << "x" << height;
    EXPECT_GE(first.minX(), fit.visibleOrigin.x) << width << "x" << height;
  }
}

TEST_F(TitleTest, SecondTapDuringTheFadeStoresPlayerOnceAndStartsOneTransition) {
  launch(640, 960);
  Start* title = showTitle();
  engine::MenuItem* second = itemWithTag(title, 70);
  ASSERT_NE(second, nullptr);
  engine::Audio::instance().clearRecordedCalls();
  tap(second);
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), -130);
  EXPECT_TRUE(director().isTransitioning());
  // 7 is a marker that neither button stores. If it survives the second selection, that selection
  // wrote no player.
  SaveData::saveInt(save_keys::player(), 7);
  // Calls the handler directly, so that the title's own guard is tested and not the director's
  // handling of touches during a fade.
  title->menuSelect(itemWithTag(title, 201));
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), 7);
  int clicks = 0;
  for (const auto& call : engine::Audio::instance().recordedCalls())
    clicks +=
        call.kind == engine::AudioCall::Kind::PlayEffect && call.name.find("click.mp3") != std::string::npos;
  EXPECT_EQ(clicks, 1);
  // Long enough for the fade to end, after which the title must no longer be the running layer.
  driver_->wait(0.6);
  EXPECT_EQ(layerOf<Start>(), nullptr);
}

TEST_F(TitleTest, FirstPlayerButtonStoresOne) {
  launch(640, 960);
  tap(itemWithTag(showTitle(), 201));
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), 1);
}

TEST_F(TitleTest, LinkPanelShrinksToPoint8OnlyAtAVisibleWidthOf300) {
  // With 1600 pixels of height the visible width is width * 0.3: 300, 288 and 312 points. The
  // neighbours on both sides show that 0.8 belongs to 300 alone and is not a threshold.
  for (const auto& [width, panelScale] : {std::pair{1000, 0.8f}, {960, 1.2f}, {1040, 1.2f}}) {
    launch(width, 1600);
    Start* title = showTitle();
    ASSERT_FLOAT_EQ(ScreenFit::current().visibleSize.width, width * 480.0f / 1600) << width;
    engine::Sprite* panel = linkPanel(title);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->scaleX(), panelScale) << width;
    // The three link buttons keep their own scale of 1.2 even when the panel around them shrinks.
    for (int tag : {2, 3, 4}) EXPECT_FLOAT_EQ(itemWithTag(panel, tag)->scaleX(), 1.2f) << width;
  }
}

TEST_F(TitleTest, BackKeyClosesTheTopmostOverlayAndLeavesTheTitleAsItWas) {
  launch(640, 960);
  Start* title = showTitle();
  const std::size_t shown = title->children().size();
  // Two web views are opened, one from the link panel and one from the title's item 0, so that two
  // presses of the key are needed to clear them.
  tap(itemWithTag(linkPanel(title), 3));
  tap(itemWithTag(title, 0));
  ASSERT_EQ(childrenOf<WebView>(title).size(), 2u);
  // Drops the banner calls made so far, so the list checked at the end holds just one "show" for
  // each view closed.
  host_.banner.clear();
  director().keyReleased(engine::Key::Back);
  ASSERT_EQ(childrenOf<WebView>(title).size(), 1u);
  director().keyReleased(engine::Key::Back);
  EXPECT_EQ(childrenOf<WebView>(title).size(), 0u);
  // The child count taken before the views opened must come back, so closing may leave no helper
  // node behind on the title.
  EXPECT_EQ(title->children().size(), shown);
  EXPECT_EQ(host_.banner, (std::vector<bool>{true, true}));
  EXPECT_EQ(layerOf<Start>(), title);
}

TEST_F(TitleTest, SettingsButtonHidesTheBannerAndLeavesForSettings) {
  launch(640, 960);
  Start* title = showTitle();
  host_.banner.clear();
  tap(itemWithTag(title, 203));
  // The banner is hidden at the tap itself, before any frame of the fade has run.
  EXPECT_EQ(host_.banner, std::vector<bool>{false});
  driver_->wait(0.6);
  EXPECT_EQ(layerOf<Start>(), nullptr);
}

}  // namespace
