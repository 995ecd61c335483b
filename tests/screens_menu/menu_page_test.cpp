/*
 * Checks the character menu: the grid of cells and its pictures, scrolling, stamps, the choice of
 * a character, the advert counter and the way back to the title. The helpers up here work out
 * where things should be and measure where they are, in world points, so that lists and screens of
 * different shapes compare directly. A test sets up the screen and the store, opens a fresh menu,
 * then sends touches in design points or runs frames. Results are read from the store, the host's
 * calls, the recorded audio and the director.
 */
#include "screens/menu_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/image_cache.h"
#include "screens/my_button.h"
#include "screens/scroll_view_controller.h"
#include "tests/screens_menu/menu_fixture.h"

namespace {

using engine::Vec2;

struct Screen {
  int width, height;
};
// Two tall phone shapes, a 3:4 tablet and a square, so both narrow and wide fits are covered.
const Screen kScreens[] = {{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}};

std::string name(const Screen& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// The second and fourth cells of the eighth and tenth rows, in the first and third blocks only; 51
// to 100 have no gaps. That leaves 150 - 8 = 142 characters.
bool isEmptyNumber(int n) {
  for (int empty : {37, 39, 47, 49, 137, 139, 147, 149})
    if (n == empty) return true;
  return false;
}

// Where character n stands in the list: kana rows right to left in 30-point
// steps, vowels downwards in 35-point steps, the blocks 220 points apart with
// katakana above the kanji.
Vec2 expectedCell(int n, const ScreenFit& fit) {
  // Block, row and vowel, each from 0. For n = 53 they are 1, 0 and 2, and block[1] = 2 puts it
  // lowest, so y = (650 - 70 - 440) * s = 140 * s. For n = 150 they are 2, 9 and 4, so y = 290 * s
  // and x is 135 * s left of the centre.
  const int g = (n - 1) / 50, r = (n - 1) % 50 / 5, v = (n - 1) % 5;
  const float s = fit.fixRate;
  const int block[] = {0, 2, 1};
  return {fit.visibleOrigin.x + fit.visibleSize.width / 2 + 135 * s - 30 * s * r,
          650 * s - 35 * s * v - 220 * s * block[g]};
}

// Keyed by tag, which is the character number. Two buttons with one tag would collapse into one
// entry, so the size also tells whether the tags are distinct.
std::map<int, MyButton*> buttonsOf(const MenuPage* page) {
  std::map<int, MyButton*> buttons;
  for (engine::Node* child : page->content()->children())
    if (auto* button = dynamic_cast<MyButton*>(child)) buttons[button->tag()] = button;
  return buttons;
}

// Sprites of the content showing the picture `file`, by position.
std::vector<engine::Sprite*> spritesShowing(const MenuPage* page, const std::string& file) {
  // Sprites are matched by texture pointer, which relies on the cache handing out the same texture
  // for the same file. The null check below keeps a picture that fails to load from matching
  // sprites that have no texture.
  engine::Texture* texture = engine::ImageCache::instance().load(file);
  std::vector<engine::Sprite*> found;
  for (engine::Node* child : page->content()->children()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    if (sprite && !dynamic_cast<engine::Label*>(child) && texture && sprite->texture() == texture)
      found.push_back(sprite);
  }
  return found;
}

// Starts from the middle of the content and not from position(), so the result does not depend on
// the node's anchor.
Vec2 worldCentre(const engine::Node* node) {
  const engine::Size size = node->contentSize();
  return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->contentSize();
  // Two opposite corners are enough for a node that is scaled or mirrored, as min and abs put them
  // in order. A rotated node would need all four.
  const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Where a sprite's picture has ink (alpha above 8), in world points.
engine::Rect inkBox(const engine::Sprite* sprite) {
  const engine::Image& image = sprite->texture()->image();
  // The bounds start inside out, so the first inked pixel sets all four. If x1 is still -1 after
  // the loop, the picture has no ink and the box is empty.
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y)[3] > 8)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return {};
  const engine::Size size = sprite->contentSize();
  const float px = size.width / static_cast<float>(image.width),
              py = size.height / static_cast<float>(image.height);
  // Image rows run downwards, node y upwards.
  const Vec2 a = sprite->convertToWorldSpace({x0 * px, size.height - (y1 + 1) * py});
  // The + 1 takes in the whole of the last pixel, since an index names its left or top edge. With
  // 100 rows on a height of 50, py is 0.5, and ink in rows 10 to 19 spans y from 50 - 20 * 0.5 =
  // 40 to 50 - 10 * 0.5 = 45.
  const Vec2 b = sprite->convertToWorldSpace({(x1 + 1) * px, size.height - y0 * py});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

class MenuPageTest : public MenuTest {
 protected:
  // Characters start at 1, so the tests read 0 as "nothing chosen".
  int chosen() { return SaveData::loadInt(save_keys::character()); }
  int inter() { return SaveData::loadInt(save_keys::menuVisits()); }
  // Scrolls the list so that the centre of `node` stands at height y on the screen.
  void scrollTo(MenuPage* page, const engine::Node* node, float y) {
    engine::ScrollView* view = page->scrollView();
    // Shifts the container by the distance still missing: a centre at 300 that should stand at 420
    // moves the list up by 120.
    view->setContainerPosition(view->containerPosition() + Vec2{0, y - worldCentre(node).y});
  }
  int clicks() {
    return static_cast<int>(
        std::ranges::count_if(engine::Audio::instance().recordedCalls(), [](const auto& call) {
          return call.kind == engine::AudioCall::Kind::PlayEffect && call.name == "click.mp3";
        }));
  }
};

TEST_F(MenuPageTest, AllCharactersStandInTheirCellsOnEveryScreenAndTheEmptyNumbersHaveNothing) {
  for (const Screen& screen : kScreens) {
    useScreen(screen.width, screen.height);
    MenuPage* page = openMenu();
    const ScreenFit fit = ScreenFit::current();
    const float s = fit.fixRate;
    // The map is rebuilt for each screen, because openMenu ends the previous scene and its buttons
    // go with it.
    const auto buttons = buttonsOf(page);
    ASSERT_EQ(buttons.size(), 142u) << name(screen);
    for (int n = 1; n <= 150; ++n) {
      SCOPED_TRACE(name(screen) + " character " + std::to_string(n));
      if (isEmptyNumber(n)) {
        EXPECT_FALSE(buttons.contains(n));
        continue;
      }
      const auto pictures = spritesShowing(page, "character/ca" + std::to_string(n) + ".png");
      const MyButton* button = buttons.at(n);
      const Vec2 cell = expectedCell(n, fit);
      EXPECT_NEAR(button->position().x, cell.x, 1e-3);
      EXPECT_NEAR(button->position().y, cell.y, 1e-3);
      EXPECT_EQ(button->localZOrder(), 1);
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_EQ(pictures[0]->position(), button->position());
      // The ink, not the picture, fits the cell: whole inside it, its longer
      // side the same for every character (ヘ as long as メ).
      const engine::Rect ink = inkBox(pictures[0]);
      const engine::Rect tile = worldBox(button);
      EXPECT_GE(ink.minX(), tile.minX());
      EXPECT_LE(ink.maxX(), tile.maxX());
      EXPECT_GE(ink.minY(), tile.minY());
      EXPECT_LE(ink.maxY(), tile.maxY());
      // The longer side of the ink must lie between 0.7 and 0.9 of the tile's width.
      EXPECT_NEAR(std::max(ink.size.width, ink.size.height), 0.8f * tile.size.width, 0.1f * tile.size.width);
      EXPECT_EQ(pictures[0]->localZOrder(), 10);
      EXPECT_EQ(pictures[0]->tag(), (n - 1) % 5 + 1);
    }
    // So the empty numbers have no picture and no stamp either.
    EXPECT_EQ(page->content()->children().size(), 142u * 2 + 3) << "pictures, buttons and three headings";
    // openMenu moves the calls made while opening into this list, so hostCalls_ starts empty for
    // what a test does next.
    EXPECT_EQ(openingHostCalls_, (std::vector<std::string>{"banner true"}));

    const engine::ScrollView* view = page->scrollView();
    EXPECT_EQ(view->position(), (Vec2{0, fit.visibleOrigin.y})) << name(screen);
    EXPECT_NEAR(view->viewSize().width, fit.visibleOrigin.x + fit.visibleSize.width + 20, 1e-3);
    EXPECT_NEAR(view->viewSize().height, fit.visibleSize.height - 34 * s, 1e-3);
    EXPECT_NEAR(view->innerContainerSize().height, 710 * s, 1e-3);
    // Node y runs upwards, so the container's lowest position shows the top of the list and 0
    // shows its foot.
    EXPECT_EQ(view->containerPosition().y, view->minimumPosition().y) << "opens at the hiragana";
    const engine::Node* banner = page->childByTag(MenuPage::kBannerTag);
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->position().y, fit.visibleOrigin.y + fit.visibleSize.height, 1e-3)
        << "at the top edge";
    EXPECT_NE(page->childByTag(MenuPage::kBackMenuTag), nullptr);
    EXPECT_NE(page->controller(), nullptr);
    // The paper has to be the first child at z-order 0, so that everything else is drawn over it.
    const engine::Node* paper = page->children().front();
    ASSERT_EQ(paper->localZOrder(), 0);
    const engine::Rect paperBox = worldBox(paper);
    EXPECT_LE(paperBox.minY(), fit.visibleOrigin.y) << "the paper reaches the foot of the screen";
    EXPECT_GE(paperBox.maxY(), fit.visibleOrigin.y + fit.visibleSize.height);
    EXPECT_LE(paperBox.minX(), fit.visibleOrigin.x);
    EXPECT_GE(paperBox.maxX(), fit.visibleOrigin.x + fit.visibleSize.width);
  }
}

TEST_F(MenuPageTest, EveryCellScrollsFullyIntoViewBelowTheBannerOnEveryScreen) {
  for (const Screen& screen : kScreens) {
    useScreen(screen.width, screen.height);
    MenuPage* page = openMenu();
    const ScreenFit fit = ScreenFit::current();
    engine::ScrollView* view = page->scrollView();
    const engine::Rect window = worldBox(view);
    const float bannerBottom = worldBox(page->childByTag(MenuPage::kBannerTag)).minY();
    // The usable strip is where the list's window and the visible screen overlap, less the part
    // the banner covers.
    const float lowest = std::max(fit.visibleOrigin.y, window.minY());
    const float highest = std::min(bannerBottom, window.maxY());
    const float scrolled = view->containerPosition().y;
    for (const auto& [n, button] : buttonsOf(page)) {
      SCOPED_TRACE(name(screen) + " character " + std::to_string(n));
      // Measured with the container at `scrolled`. Moving it to p shifts the box by p - scrolled,
      // which is what the two limits below solve for.
      const engine::Rect box = worldBox(button);
      EXPECT_GE(box.minX(), fit.visibleOrigin.x);
      EXPECT_LE(box.maxX(), fit.visibleOrigin.x + fit.visibleSize.width);
      // Container positions that show the whole cell between the banner and the screen's foot.
      const float from = std::max(view->minimumPosition().y, scrolled + lowest - box.minY());
      // With the list at its minimum of -300, a box from -100 to -70 and a strip from 0 to 400,
      // from is -200 and to is 0. The middle, -100, lifts the box by 200 to stand at 100 to 130.
      const float to = std::min(0.0f, scrolled + highest - box.maxY());
      // An empty range would mean that no permitted scroll position shows the whole cell.
      ASSERT_LE(from, to);
      view->setContainerPosition({0, (from + to) / 2});
      EXPECT_TRUE(button->hitTest(worldCentre(button)));
      // Goes back to the opening position, as the next cell's box is only valid together with
      // `scrolled`.
      view->setContainerPosition({0, scrolled});
    }
  }
}

// Back from a practice page the character just played is in view, whole,
// below the banner; a character already in view at the top keeps the list at
// its top, and coming from the title always does.
TEST_F(MenuPageTest, BackFromAPracticePageTheCharacterJustPlayedIsInView) {
  struct Case {
    int character;
    bool fromPractice;
    bool atTop;
  };
  for (const Screen& screen : kScreens) {
    // By the grid, 95 lies on the lowest line (70 * s) and 53 two lines higher, so both need
    // scrolling. Character 1 is in the top line and needs none. The last case repeats 95 without
    // the practice flag, and the list must stay at its top.
    for (const Case& c :
         {Case{95, true, false}, Case{53, true, false}, Case{1, true, true}, Case{95, false, true}}) {
      SCOPED_TRACE(name(screen) + " character " + std::to_string(c.character));
      useScreen(screen.width, screen.height);
      SaveData::saveInt(save_keys::character(), c.character);
      // Has to be stored before openMenu, because the opening scroll position is checked with no
      // frame run in between.
      SaveData::saveInt(save_keys::leftByBack(), c.fromPractice ? 1 : 0);
      MenuPage* page = openMenu();
      engine::ScrollView* view = page->scrollView();
      EXPECT_EQ(view->containerPosition().y == view->minimumPosition().y, c.atTop);
      if (!c.fromPractice) continue;
      const engine::Rect box = worldBox(buttonsOf(page).at(c.character));
      const float bannerBottom = worldBox(page->childByTag(MenuPage::kBannerTag)).minY();
      EXPECT_GE(box.minY(), worldBox(view).minY());
      EXPECT_LE(box.maxY(), bannerBottom + 1);
    }
  }
}

TEST_F(MenuPageTest, ACellShowsTheStampOfItsLatestAttemptForTheCurrentPlayer) {
  struct Seed {
    int player, character;
    std::vector<int> scores;  // attempts 1, 2, ...
  };
  // The scores sit on both sides of each grade's limit: 85 earns stamp 1, 84 and 65 stamp 2, 64
  // stamp 3.
  const Seed seeds[] = {
      {1, 1, {90, 60}},  // latest 60, best 90
      {1, 2, {85}},     {1, 3, {84}}, {1, 4, {65}},
      {1, 5, {64}},     {1, 51, {0}},  // an attempt stored with no score
      {-130, 6, {100}},                // the other player's
      {2, 7, {100}},                   // no player is numbered 2
  };
  for (const Seed& seed : seeds) {
    for (size_t a = 0; a < seed.scores.size(); ++a)
      SaveData::saveInt(save_keys::attemptScore(seed.player, seed.character, static_cast<int>(a + 1)),
                        seed.scores[a]);
    // The count points to the latest attempt. Character 1 has 90 and then 60, so it must show
    // grade 3 for the 60 and not grade 1 for its best.
    SaveData::saveInt(save_keys::attemptCount(seed.player, seed.character),
                      static_cast<int>(seed.scores.size()));
  }
  struct Expect {
    int player;
    std::map<int, int> gradeByCharacter;
  };
  // Characters left out of a map must show no stamp at all: 51 with its score of 0, 7 whose score
  // belongs to player 2, and the cells of the player not chosen.
  for (const Expect& expect : {Expect{1, {{1, 3}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}}, Expect{-130, {{6, 1}}}}) {
    SaveData::saveInt(save_keys::player(), expect.player);
    MenuPage* page = openMenu();
    const auto buttons = buttonsOf(page);
    std::map<int, int> shown;
    // Any of a grade's three variants will do, so the loop tries them all and records only the
    // grade.
    for (int grade = 1; grade <= 3; ++grade)
      for (int variant = 1; variant <= 3; ++variant)
        for (engine::Sprite* stamp : spritesShowing(
                 page, "stamp/stamp" + std::to_string(grade) + "_" + std::to_string(variant) + ".png")) {
          // A stamp has no character number of its own here; it is traced to its cell by standing
          // exactly where that cell's button stands.
          const auto cell = std::ranges::find_if(
              buttons, [&](const auto& entry) { return entry.second->position() == stamp->position(); });
          ASSERT_NE(cell, buttons.end());
          EXPECT_EQ(stamp->localZOrder(), 10);
          shown[cell->first] = grade;
        }
    EXPECT_EQ(shown, expect.gradeByCharacter) << "player " << expect.player;
  }
}

TEST_F(MenuPageTest, ATapOpensTheCharacterAndADragOfThirtyPointsOrMoreDoesNot) {
  struct Case {
    std::vector<Vec2> path;  // finger positions after the touch-down, from its start
    bool opens;
  };
  // What counts is how far from its start the finger is lifted, not how far it strayed: 60 and
  // back to 10 opens, 29.5 opens, 30 does not.
  const Case cases[] = {
      {{}, true},           {{{0, 60}, {0, 10}}, true},  // wandered, ended near its start
      {{{0, 29.5f}}, true}, {{{0, 30}}, false},         {{{0, 80}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.empty() ? 0 : c.path.back().y);
    // Clears the 5 an earlier case may have stored, or a tap that did nothing would look like a
    // choice.
    SaveData::saveInt(save_keys::character(), 0);
    MenuPage* page = openMenu();
    MyButton* o = buttonsOf(page).at(5);
    const Vec2 start = worldCentre(o);
    // A finger reports a few points at a time.
    Vec2 at = start;
    down(at);
    for (Vec2 waypoint : c.path) {
      const Vec2 target = start + waypoint;
      // At most 2 points per move: 29.5 points take ceil(14.75) = 15 steps, and the last step
      // lands on the waypoint.
      const int steps = static_cast<int>(std::ceil(at.distance(target) / 2));
      for (int i = 1; i <= steps; ++i) move(at + (target - at) * (static_cast<float>(i) / steps));
      at = target;
    }
    up(at);
    EXPECT_FALSE(o->isHighlighted()) << "no press left behind";
    EXPECT_EQ(chosen(), c.opens ? 5 : 0);
    EXPECT_EQ(director().isTransitioning(), c.opens);
    // An opened character has started the fade, so the checks on the dragged list apply only to
    // the cases that stayed on the menu.
    if (c.opens) continue;
    EXPECT_GT(page->scrollView()->containerPosition().y, page->scrollView()->minimumPosition().y)
        << "the drag scrolled the list";
    // The centre is worked out anew, as the drag has moved the cell away from `start`.
    tap(worldCentre(o));
    EXPECT_EQ(chosen(), 5) << "the dragged cell still opens on a tap";
  }
}

TEST_F(MenuPageTest, ChoosingStoresTheCharacterPlaysTheClickAndFadesToThePracticePage) {
  SaveData::saveInt(save_keys::player(), 1);
  MenuPage* page = openMenu();
  // Kept only to compare addresses after the fade; it is not used as a scene again.
  engine::Scene* menuScene = director().runningScene();
  engine::Audio::instance().clearRecordedCalls();
  tap(worldCentre(buttonsOf(page).at(3)));
  EXPECT_EQ(chosen(), 3);
  EXPECT_EQ(clicks(), 1);
  // The menu hides its banner; the practice page, made at once, shows its own.
  EXPECT_EQ(hostCalls_, (std::vector<std::string>{"banner false", "banner true"}));
  EXPECT_TRUE(director().isTransitioning());
  frames(30);
  EXPECT_NE(director().runningScene(), menuScene);
}

TEST_F(MenuPageTest, TheBannerTakesTheTouchesOnIt) {
  MenuPage* page = openMenu();
  MyButton* a = buttonsOf(page).at(1);
  const engine::Node* banner = page->childByTag(MenuPage::kBannerTag);
  const float bannerBottom = worldBox(banner).minY();
  // Without this overlap, the tap below could be refused by the list's window and would say
  // nothing about the banner.
  ASSERT_LT(bannerBottom, worldBox(page->scrollView()).maxY()) << "the banner overlaps the list's top";
  scrollTo(page, a, bannerBottom + 4);  // inside the list's window, under the banner
  tap(worldCentre(a));
  EXPECT_EQ(chosen(), 0);
  EXPECT_TRUE(hostCalls_.empty());
  EXPECT_FALSE(a->isHighlighted());
  // Now the centre is 20 points below the banner's edge, and the same cell takes the tap.
  scrollTo(page, a, bannerBottom - 20);
  tap(worldCentre(a));
  EXPECT_EQ(chosen(), 1);
}

TEST_F(MenuPageTest, TheFourthTapPreparesTheAdvertTheFifthShowsItAndStillOpens) {
  struct Case {
    int storedBefore, storedAfter, counter;
    std::vector<std::string> hostCalls;
  };
  // Each tap adds 1 to the stored count. Reaching 4 prepares the advert; reaching 5 shows it and
  // stores 0, while lastInterCounter still reports the 5. The advert call falls between hiding the
  // menu's banner and the practice page showing its own.
  const Case cases[] = {
      {0, 1, 1, {"banner false", "banner true"}},
      {2, 3, 3, {"banner false", "banner true"}},
      {3, 4, 4, {"banner false", "prepare true", "banner true"}},
      {4, 0, 5, {"banner false", "show true", "banner true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedBefore);
    SaveData::saveInt(save_keys::menuVisits(), c.storedBefore);
    SaveData::saveInt(save_keys::character(), 0);
    MenuPage* page = openMenu();
    tap(worldCentre(buttonsOf(page).at(12)));
    EXPECT_EQ(inter(), c.storedAfter);
    EXPECT_EQ(page->lastInterCounter(), c.counter);
    EXPECT_EQ(hostCalls_, c.hostCalls);
    EXPECT_EQ(chosen(), 12);
    EXPECT_TRUE(director().isTransitioning());
  }
}

TEST_F(MenuPageTest, ASecondTapDuringTheFadeOpensNothingButStepsTheCounter) {
  MenuPage* page = openMenu();
  const auto buttons = buttonsOf(page);
  tap(worldCentre(buttons.at(1)));
  frames(5);
  // Noted a few frames into the fade. A restarted fade would begin again from a lower value, so
  // one more frame must give a darker screen than this.
  const std::uint8_t darkening = director().fadeAlpha();
  // The engine holds input during a fade, so a second finger's tap never arrives...
  tap(worldCentre(buttons.at(2)), 2);
  EXPECT_EQ(inter(), 1);
  // ...but a second ended event still reaching the page steps the counter and opens nothing.
  page->goDetail(buttons.at(2), engine::Button::TouchEvent::Ended);
  EXPECT_EQ(inter(), 2);
  // The extra event hides the banner once more, but no "banner true" follows because no second
  // practice page is made.
  EXPECT_EQ(hostCalls_, (std::vector<std::string>{"banner false", "banner true", "banner false"}));
  EXPECT_EQ(chosen(), 1);
  EXPECT_EQ(clicks(), 1);
  frames(1);
  EXPECT_GT(director().fadeAlpha(), darkening) << "the fade was not restarted";
}

TEST_F(MenuPageTest, ASecondFingerCannotReleaseTheFirstFingersPress) {
  MenuPage* page = openMenu();
  MyButton* a = buttonsOf(page).at(1);
  // Finger 1 stays down while finger 2 makes a whole tap on the same cell. The press belongs to
  // the first finger, so only lifting that one chooses.
  down(worldCentre(a), 1);
  tap(worldCentre(a), 2);
  EXPECT_EQ(chosen(), 0);
  EXPECT_TRUE(a->isHighlighted());
  up(worldCentre(a), 1);
  EXPECT_EQ(chosen(), 1);
}

TEST_F(MenuPageTest, ATapOnTheCoastingListStopsItAndOpensNothing) {
  MenuPage* page = openMenu();
  engine::ScrollView* view = page->scrollView();
  Vec2 at = worldCentre(buttonsOf(page).at(5));
  down(at);
  // Five moves of 12 points with a frame after each: 60 points in all, too far to count as a tap,
  // and spread over time so that the list has speed when the finger lifts.
  for (int frame = 0; frame < 5; ++frame) {
    at += Vec2{0, 12};
    move(at);
    frames(1);
  }
  up(at);
  frames(2);
  // If the list had already come to rest, the tap below would be an ordinary one and would choose.
  ASSERT_TRUE(page->controller()->isCoasting());
  MyButton* e = buttonsOf(page).at(4);
  tap(worldCentre(e));
  EXPECT_EQ(chosen(), 0);
  EXPECT_TRUE(hostCalls_.empty());
  // Compared exactly after three more frames, so even a slow remainder of the coasting would fail.
  const float stopped = view->containerPosition().y;
  frames(3);
  EXPECT_EQ(view->containerPosition().y, stopped);
  tap(worldCentre(e));
  EXPECT_EQ(chosen(), 4) << "the next tap chooses";
}

TEST_F(MenuPageTest, TheBackButtonAndTheBackKeyReturnToTheTitle) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "key" : "button");
    SaveData::saveInt(save_keys::leftByBack(), 0);
    // Cleared before the menu is built, so that the first recorded call is the menu's own music,
    // and again below, so that only the calls made on leaving are counted.
    engine::Audio::instance().clearRecordedCalls();
    MenuPage* page = openMenu();
    engine::Scene* menuScene = director().runningScene();
    const std::vector<engine::AudioCall> opening = engine::Audio::instance().recordedCalls();
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.front().kind, engine::AudioCall::Kind::PlayMusic);
    EXPECT_EQ(opening.front().name, "menuBgm.mp3");
    EXPECT_FALSE(opening.front().loop);
    engine::Audio::instance().clearRecordedCalls();
    if (byKey) {
      director().keyReleased(engine::Key::Back);
    } else {
      const engine::Node* backMenu = page->childByTag(MenuPage::kBackMenuTag);
      tap(worldCentre(backMenu->children().front()));
    }
    // The title is made at once and clears "back" as it opens, starting its own music.
    EXPECT_EQ(SaveData::loadInt(save_keys::leftByBack()), 0);
    const auto& calls = engine::Audio::instance().recordedCalls();
    // Three calls in order: the menu's music stops and its data is released, the click plays, and
    // the title's music starts. Call 1 is pinned down by clicks() being 1, as the other two are
    // music calls.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, engine::AudioCall::Kind::StopMusic);
    EXPECT_TRUE(calls[0].releaseData);
    EXPECT_EQ(calls[2].kind, engine::AudioCall::Kind::PlayMusic);
    EXPECT_EQ(calls[2].name, "start.mp3");
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(director().isTransitioning());
    // Leaving by either way must not store a character.
    EXPECT_EQ(chosen(), 0);
    frames(30);
    EXPECT_NE(director().runningScene(), menuScene);
  }
}

}  // namespace
