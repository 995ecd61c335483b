/*
 * Drives the whole practice page with simulated touches and simulated time, then looks at its
 * nodes, the saved records, the sounds and the calls made to the host. Tests usually open a page,
 * wait until writing is allowed, send strokes and either wait for the judgement to finish or
 * advance by exact times to catch it half-way. The stroke that completes the character starts the
 * judgement by itself, so a one-stroke character is judged at the first lift. Later groups load
 * stored attempts again, whose pictures are written to disk in the background and so have to be
 * waited for in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/global_shared.h"
#include "app/localized_string.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "chardata/centre_tables.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/text/label.h"
#include "practice/archive_layer.h"
#include "practice/archive_scroll_layer.h"
#include "tests/practice/practice_fixture.h"
#include "tests/support/disk_with_room.h"

namespace {

using practice_test::PracticeTest;
namespace keys = save_keys;

constexpr int kHiraganaA = 1;
// With the stroke's start and end this makes three scored points, so each is worth a third of a
// hundred. The single stroke also ends the attempt, which lets a test reach the judgement with one
// call.
constexpr int kHiraganaKu = 8;  // one stroke, one extra point

struct Screen {
  int width, height;
  float fixRate;
};
constexpr Screen kStandard{640, 960, 1.0f};
// The rate is the screen's width to height against that of the standard screen: 1080 / 1920 =
// 0.5625, divided by 640 / 960 = 0.6667, gives 0.84375.
constexpr Screen kTall{1080, 1920, 0.84375f};

// Strokes count from 0. The first two numbers of the stroke's record are its start in grid units,
// which the page's geometry turns into a point that can be touched.
engine::Vec2 startOf(const Detail& page, int stroke) {
  const auto data = AppData::create()->loadPoint(page.cumoji(), stroke);
  return page.geometry().gridPoint(data[0], data[1]);
}
// The third and fourth numbers of the same record are the stroke's end.
engine::Vec2 endOf(const Detail& page, int stroke) {
  const auto data = AppData::create()->loadPoint(page.cumoji(), stroke);
  return page.geometry().gridPoint(data[2], data[3]);
}
// The points of a stroke's centre line on the page, moved by `aside` design points.
std::vector<engine::Vec2> alongLine(const Detail& page, int stroke, engine::Vec2 aside = {0, 0}) {
  std::vector<engine::Vec2> points;
  // The shift is added after the conversion, so it is in page points and not in grid units. On the
  // standard screen, whose rate is 1, page points and design points are the same length.
  for (const chardata::LinePoint& p : chardata::centreLines(page.cumoji())[stroke])
    points.push_back(page.geometry().gridPoint(p.x, p.y) + aside);
  return points;
}

using PageFlowTest = PracticeTest;

// Follows the clock through a first visit. The count stands at 15 while the model plays, drops to
// 14 one second after writing opens, reaches 0 after fourteen more and stays there.
TEST_F(PageFlowTest, CountdownStartsOneSecondAfterWritingOpensAndDoesNotStopTheAttempt) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  EXPECT_TRUE(detail()->isBusy());
  advance(0.3 + 0.5 + 1 / 60.0);  // load, the slide, then timeSet: on a first visit the model plays
  EXPECT_FALSE(detail()->isBusy());
  // Busy and locked are separate states: while the model plays the page is no longer busy, but the
  // paper still takes no stroke.
  EXPECT_TRUE(detail()->canvas()->getCanvasLock());
  advance(0.5);
  EXPECT_EQ(detail()->timeLeft(), 15) << "no countdown while the model plays";
  tapPaper();  // the model skipped: writing opens
  EXPECT_FALSE(detail()->canvas()->getCanvasLock());
  EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), "15");  // あ: three strokes, 15 s
  advance(1.0);
  EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), "14");
  advance(14);
  EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), "0");
  EXPECT_EQ(detail()->timeLeft(), 0);
  // Two seconds past the end the count has not gone below 0, and the page is not busy: running out
  // of time does not start the judgement.
  advance(2);
  EXPECT_EQ(detail()->timeLeft(), 0);
  EXPECT_FALSE(detail()->isBusy());
}

TEST_F(PageFlowTest, TheSecondPlayerKeepsRecordsOfTheirOwn) {
  open(kStandard.width, kStandard.height, kHiraganaKu, 2);
  // Player 2 is stored as -130, and that number, not 2, goes into the keys of the records. Another
  // number would cut this player off from records already stored.
  EXPECT_EQ(stored(keys::player()), -130);
  EXPECT_EQ(detail()->playerNo(), -130);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  EXPECT_EQ(stored(keys::attemptCount(-130, kHiraganaKu)), 1);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 0);
}

// The callback puts a number with no character behind it into the store before the page reads it.
// The page has to fall back to 1 and also write 1 back, so that the bad number does not come up
// again at the next opening.
TEST_F(PageFlowTest, NumbersWithoutACharacterOpenCharacterOne) {
  for (int number : {0, 37, 151, 9999, -5}) {
    open(kStandard.width, kStandard.height, 1, 1, [number] { SaveData::saveInt(keys::character(), number); });
    EXPECT_EQ(detail()->cumoji(), 1) << number;
    EXPECT_EQ(stored(keys::character()), 1) << number;
    // Shows that the points of character 1 were loaded too, not just its number.
    EXPECT_GT(detail()->checkTotal(), 0);
  }
}

TEST_F(PageFlowTest, ADamagedAttemptCountOpensThePageWithTheAttemptsThatExist) {
  // Taken at its word, this count would ask for a thousand million thumbnails. The strip has to
  // stay within its own limit, and the page still has to reach writing.
  open(kStandard.width, kStandard.height, kHiraganaKu, 1,
       [] { SaveData::saveInt(keys::attemptCount(1, kHiraganaKu), 1000000000); });
  EXPECT_LE(detail()->archiveStrip()->thumbnailCount(), ArchiveScrollLayer::kMaxAttempts);
  untilWriting();
  EXPECT_FALSE(detail()->isBusy());
}

TEST_F(PageFlowTest, NextAndPreviousTurnThePageAndAreRefusedWhileBusy) {
  open(kStandard.width, kStandard.height, 50);
  detail()->nextMoji();  // Turning: refused
  EXPECT_EQ(detail()->cumoji(), 50);
  untilWriting();
  // Drops the sounds made while the page opened, so that the list compared below holds those of
  // the turn alone.
  takeEffects();
  detail()->nextMoji();
  // The character after 50 is 101: turning a page follows the characters that exist and does not
  // simply add one.
  EXPECT_EQ(detail()->cumoji(), 101);
  EXPECT_EQ(stored(keys::character()), 101);
  EXPECT_EQ(takeEffects(), (std::vector<std::string>{"click.mp3", "page.mp3"}));
  // The pages change places between 0.25 s and 0.35 s after the turn. Before that the canvas seen
  // is the old one on its way out, after it the new one on its way in.
  advance(0.25);
  EXPECT_GT(detail()->canvas()->position().x, 200);  // the old page leaves to the right
  advance(0.1);
  EXPECT_LT(detail()->canvas()->position().x, -200);  // the new one comes in from the left
  untilWriting();
  detail()->prevMoji();
  EXPECT_EQ(detail()->cumoji(), 50);
}

// The page turns inside one scene, so no scene replacement ever lets the old pages' pictures go.
TEST_F(PageFlowTest, TurningThroughManyPagesKeepsOnlyABudgetOfPicturesNoPageShows) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  untilWriting();
  const engine::ImageCache& cache = engine::ImageCache::instance();
  // Kept as a pointer to compare later: if the page got the same texture after turning away and
  // back, the picture came from the cache.
  engine::Texture* firstModel = detail()->canvas()->modelImg()->texture();
  detail()->nextMoji();
  untilWriting();
  detail()->prevMoji();
  untilWriting();
  EXPECT_EQ(detail()->canvas()->modelImg()->texture(), firstModel) << "turning back a page read it again";

  // Two large pictures a page: twenty pages are well over the budget.
  for (int page = 0; page < 20; ++page) {
    detail()->nextMoji();
    untilWriting();
  }
  // The turn forward and back ended on character 1, so twenty more turns end on 21.
  EXPECT_EQ(detail()->cumoji(), 21);
  // Both bounds matter. A cache that never let go would break the first, and one that dropped a
  // picture as soon as no page showed it would break the second.
  EXPECT_LE(cache.unheldBytes(), engine::ImageCache::kDefaultUnheldBudget);
  EXPECT_GT(cache.unheldBytes(), 0u) << "the pages just turned away from should stay for turning back";
}

TEST_F(PageFlowTest, RetryCountsTowardsTheInterstitial) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  untilWriting();
  struct Case {
    int before, after;
    std::vector<std::string> calls;
  };
  // A retry that brings the count to 19 prepares the interstitial, and the next one shows it and
  // starts again from 0. A count already past that point, such as 20, goes on to 21 with no call.
  const Case cases[] = {
      {17, 18, {}},
      {18, 19, {"prepare true"}},
      {19, 0, {"show true"}},
      {20, 21, {}},
  };
  for (const Case& c : cases) {
    SaveData::saveInt(keys::retries(), c.before);
    hostCalls.clear();
    detail()->retry();
    EXPECT_EQ(stored(keys::retries()), c.after) << c.before;
    EXPECT_EQ(hostCalls, c.calls) << c.before;
    // The page is already restarting, so this second call must leave the count where the first one
    // put it.
    detail()->retry();  // busy: dropped
    EXPECT_EQ(stored(keys::retries()), c.after);
    advance(0.5);
    untilWriting();
  }
}

// One stroke of three leaves the attempt unjudged. Retrying then has to clear the strokes counted
// so far and the misses in progress, and must not add to the stored attempts.
TEST_F(PageFlowTest, RetryDuringWritingStoresNothing) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  EXPECT_EQ(detail()->drawcount(), 1);
  detail()->retry();
  advance(0.5);
  untilWriting();
  EXPECT_EQ(detail()->drawcount(), 0);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaA)), 0);
  EXPECT_EQ(stored(keys::missInProgress(1, kHiraganaA, 0, 1)), 0);
}

// Tracing: the start of あ's first stroke touched at a distance along x.
class TracingDistanceTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(TracingDistanceTest, MissRewardAndFarMissFollowTheScaledRadii) {
  const Screen screen = GetParam();
  open(screen.width, screen.height, kHiraganaA);
  untilWriting();
  struct Case {
    float distance;
    bool missed;
    double fraction;
    bool farMiss;
  };
  // A start is missed from 30 design points on, and its share of the score falls with distance as
  // 1 - d / 71.5: 0.594 at 29 and 0.580 at 30. Just past 55 the share is cut to 0, where the
  // formula alone would still give 1 - 55.02 / 71.5 = 0.23. The picture for a far miss comes up
  // between 93 and 93.2.
  const Case cases[] = {
      {29, false, 1 - 29 / 71.5, false},
      {30, true, 1 - 30 / 71.5, false},
      {55.02f, true, 0, false},
      {93, true, 0, false},
      {93.2f, true, 0, true},
  };
  for (const Case& c : cases) {
    const float s = screen.fixRate;
    const engine::Vec2 start = startOf(*detail(), 0);
    // The start is judged when the finger lands, so the results are read before it lifts.
    down({start.x + c.distance * s, start.y});
    const std::string label = std::to_string(c.distance) + " at " + std::to_string(s);
    EXPECT_EQ(stored(keys::missInProgress(1, kHiraganaA, 0, 1)), c.missed) << label;
    EXPECT_NEAR(detail()->tally().fractions(), c.fraction, 1e-4) << label;
    EXPECT_EQ(detail()->canvas()->getMissImg()->isVisible(), c.farMiss) << label;
    up(endOf(*detail(), 0));
    // Starts a new attempt, so that the share earned by one distance is not added to that of the
    // next.
    detail()->retry();
    advance(0.5);
    untilWriting();
  }
}

// The width alone names the test, so two screens in this list may not have the same width.
INSTANTIATE_TEST_SUITE_P(Screens, TracingDistanceTest, ::testing::Values(kStandard, kTall),
                         [](const auto& info) { return std::to_string(info.param.width); });

using TracingTest = PracticeTest;

TEST_F(TracingTest, ATapIsAWholeStrokeJudgedWhereItLands) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  const engine::Vec2 start = startOf(*detail(), 0), end = endOf(*detail(), 0);
  down(start);
  up(start);
  EXPECT_EQ(detail()->drawcount(), 1);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 1);  // one stroke: judged at once
  EXPECT_EQ(detail()->goodPoints(), 0);
  // The fourth argument picks the end of the stroke, 1 for its start and 2 for its end, and the
  // last is the attempt. The tap hit the start, so just the end is stored as missed.
  EXPECT_EQ(stored(keys::miss(1, kHiraganaKu, 0, 1, 1)), 0);
  EXPECT_EQ(stored(keys::miss(1, kHiraganaKu, 0, 2, 1)), 1);
  EXPECT_EQ(stored(keys::check(1, kHiraganaKu, 0, 1)), 0);
  // A dot follows none of the stroke's line: its start earns nothing either.
  EXPECT_GT(start.distance(end), 0);
  // The verdict on the line overrules the points: the start was hit exactly, yet the score is 0.
  EXPECT_EQ(SaveData::loadString(keys::verdict(1, kHiraganaKu, 1)), "path");
  EXPECT_EQ(detail()->score(), 0);
}

// A stroke the system cancels part-way is written again from its start: it is judged and scored once.
TEST_F(TracingTest, ACancelledStrokeIsWrittenAgainAndCountsOnce) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  std::vector<engine::Vec2> line = alongLine(*detail(), 0);
  down(line.front());
  // Half of the line is enough to have judged the start, which must not count again when the
  // stroke is written anew.
  for (std::size_t k = 1; k < line.size() / 2; ++k) move(line[k]);
  engine::Director::instance().touchCancelled(0, pixel(line[line.size() / 2]));
  EXPECT_EQ(detail()->drawcount(), 0);
  // Lifting 20 points away earns 1 - 20 / 71.5 = 0.72 for the end. The sum (1 + 0.72 + 1) / 3 is
  // 90.67 of a hundred, and the score drops the fraction instead of rounding to 91.
  line.push_back({line.back().x + 20, line.back().y});  // lifted 20 points past the end
  stroke(line);
  EXPECT_EQ(SaveData::loadString(keys::verdict(1, kHiraganaKu, 1)), "ok");
  EXPECT_EQ(detail()->score(), 90);  // (1 + 0.72 + 1) / 3 of a hundred, the start counted once
}

TEST_F(TracingTest, AnExtraPointIsTickedOnceHoweverOftenItIsPassed) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  const engine::Vec2 extra = AppData::create()->loadAddPoint(kHiraganaKu, 0);
  const engine::Vec2 onExtra = grid(extra.x, extra.y);
  // Along the stroke's line, and back and forth over the extra point on the way.
  const std::vector<engine::Vec2> line = alongLine(*detail(), 0);
  // The detour starts from the point of the line closest to the extra point, so the path strays as
  // little as it can and the stroke still passes as following its line.
  const auto nearest = std::min_element(line.begin(), line.end(), [&](engine::Vec2 a, engine::Vec2 b) {
    return a.distance(onExtra) < b.distance(onExtra);
  });
  down(line.front());
  for (auto at = line.begin() + 1; at <= nearest; ++at) move(*at);
  move(onExtra);
  move({onExtra.x + 10, onExtra.y});
  move(onExtra);
  // The second pass over the point has already happened, so a tick for each pass would give 2
  // here.
  EXPECT_EQ(detail()->goodPoints(), 1);
  EXPECT_EQ(stored(keys::checkInProgress(1, kHiraganaKu, 0)), 1);
  for (auto at = nearest + 1; at != line.end(); ++at) move(*at);
  up(line.back());
  // While the stroke is being written the tick is kept under the in-progress key. The judgement
  // stores it under the attempt's number.
  EXPECT_EQ(stored(keys::check(1, kHiraganaKu, 0, 1)), 1);
  EXPECT_EQ(detail()->score(), 100);
}

TEST_F(TracingTest, TheMarginOfThePaperStartsNoStroke) {
  open(kTall.width, kTall.height, kHiraganaA);
  untilWriting();
  const float s = kTall.fixRate;
  const engine::Vec2 paper = detail()->geometry().paperCentre();
  const float halfHeight = detail()->geometry().frameSize.height / 2;
  struct Case {
    float insideEdge;  // design points down from the frame's top edge, in units of s
    bool starts;
  };
  // Strokes may start somewhere between 9 and 11 design points inside the frame's edge. On this
  // screen 11 is 11 * 0.84375 = 9.28 points. Y grows upwards, so going into the paper from its top
  // edge means subtracting.
  for (const Case c : {Case{2, false}, Case{9, false}, Case{11, true}}) {
    const engine::Vec2 at{paper.x, paper.y + halfHeight - c.insideEdge * s};
    down(at);
    move({at.x + 20, at.y - 20});
    up({at.x + 20, at.y - 20});
    // There is no retry between the cases, so the count of strokes carries over. It reads 1 at the
    // end because the one case that starts a stroke comes last.
    EXPECT_EQ(detail()->drawcount(), c.starts ? 1 : 0) << c.insideEdge;
    EXPECT_EQ(detail()->canvas()->stampsLaid() > 0, c.starts) << c.insideEdge;
    EXPECT_FLOAT_EQ(SaveData::loadFloat(keys::touchStartY()), at.y);  // every touch records its start
  }
}

TEST_F(TracingTest, ATouchAfterTheJudgementChangesNothing) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  untilJudged();
  const engine::Vec2 start = startOf(*detail(), 0);
  const long long stamps = detail()->canvas()->stampsLaid();
  // The touch lands 50 points from the start, beyond the 30 that count as a miss, so tracing it
  // would leave a mark in the records.
  down({start.x + 50, start.y});
  move({start.x + 100, start.y + 40});
  up({start.x + 100, start.y + 40});
  EXPECT_EQ(detail()->drawcount(), 1);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 1);
  EXPECT_EQ(stored(keys::missInProgress(1, kHiraganaKu, 0, 1)), 0);
  // Stroke 1 does not exist in this character. It is the number a further stroke would have been
  // given after the first one.
  EXPECT_EQ(stored(keys::missInProgress(1, kHiraganaKu, 1, 1)), 0);
  EXPECT_EQ(detail()->canvas()->stampsLaid(), stamps);
}

TEST_F(TracingTest, OnlyTheFirstFingerDownTracesAndInks) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  untilWriting();
  const engine::Vec2 start = startOf(*detail(), 0), end = endOf(*detail(), 0);
  // First finger below the paper, second on the stroke: nothing.
  down({160, 20}, 0);
  // The second finger lands exactly on the start and would make a full stroke if it were followed.
  // It is ignored because the first one is still down.
  down(start, 1);
  move(end, 1);
  up(end, 1);
  EXPECT_EQ(detail()->drawcount(), 0);
  EXPECT_EQ(detail()->canvas()->stampsLaid(), 0);
  up({160, 20}, 0);
  // First finger traces; a second one landing and lifting meanwhile neither ends nor inks.
  down(start, 0);
  down({start.x + 80, start.y}, 1);
  move({start.x + 80, start.y + 30}, 1);
  up({start.x + 80, start.y + 30}, 1);
  // Lifting the second finger has not ended the stroke of the first, and its move has left no ink.
  EXPECT_EQ(detail()->drawcount(), 0);
  EXPECT_EQ(detail()->canvas()->stampsLaid(), 0);
  move(end, 0);
  up(end, 0);
  EXPECT_EQ(detail()->drawcount(), 1);
  EXPECT_GT(detail()->canvas()->stampsLaid(), 0);
}

using JudgementTest = PracticeTest;

// Walks through the judgement by the clock. The stamp turns from the start, the particles and the
// second sound have come by 0.35 s, the thumbnail by 1.05 s, and the digits by 1.35 s, when the
// page stops being busy.
TEST_F(JudgementTest, StoresTheAttemptAndPresentsItStepByStep) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  takeEffects();
  const engine::Vec2 extra = AppData::create()->loadAddPoint(kHiraganaKu, 0);
  stroke({startOf(*detail(), 0), grid(extra.x, extra.y), endOf(*detail(), 0)});
  EXPECT_TRUE(detail()->isBusy());
  EXPECT_TRUE(detail()->parts()->isHolding());
  // No time has passed since the lift: the records are stored before the show begins, not at its
  // end.
  EXPECT_EQ(stored(keys::attemptScore(1, kHiraganaKu, 1)), 100);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 1);
  EXPECT_EQ(stored(keys::bestScore(1, kHiraganaKu)), 100);
  EXPECT_EQ(detail()->canvas()->getArchiveNum(), 1);
  EXPECT_TRUE(detail()->canvas()->getCanvasLock());
  EXPECT_FALSE(detail()->canvas()->getGuideMenu()->isVisible());  // offered once the page is not busy
  EXPECT_TRUE(detail()->canvas()->guideImg()->isVisible());
  engine::Node* stamp = detail()->childByTag(Detail::kStampTag);
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(takeEffects(), std::vector<std::string>{"stamp.mp3"});
  advance(0.25);
  // Caught half-way, between lying at 0 and the 90 degrees it ends on.
  EXPECT_GT(stamp->rotation(), 0);
  EXPECT_LT(stamp->rotation(), 90);
  EXPECT_EQ(detail()->childByTag(Detail::kParticlesTag), nullptr);
  advance(0.1);
  EXPECT_NE(detail()->childByTag(Detail::kParticlesTag), nullptr);
  EXPECT_EQ(takeEffects(), std::vector<std::string>{"evaluate1.mp3"});
  EXPECT_EQ(detail()->archiveStrip()->thumbnailCount(), 0);
  advance(0.7);
  EXPECT_EQ(detail()->archiveStrip()->thumbnailCount(), 1);
  EXPECT_TRUE(detail()->isBusy());
  EXPECT_EQ(detail()->childByTag(Detail::kOnesTag), nullptr);
  advance(0.3);
  EXPECT_FALSE(detail()->isBusy());
  EXPECT_FALSE(detail()->parts()->isHolding());
  EXPECT_TRUE(detail()->canvas()->getGuideMenu()->isVisible());
  EXPECT_NE(detail()->childByTag(Detail::kHundredsTag), nullptr);
  EXPECT_NE(detail()->childByTag(Detail::kTensTag), nullptr);
  EXPECT_NE(detail()->childByTag(Detail::kOnesTag), nullptr);
  EXPECT_FLOAT_EQ(stamp->scaleX(), 0.3f);
  EXPECT_FLOAT_EQ(stamp->rotation(), 90);
}

// Headless runs may leave frames undrawn, and the attempt picture is read back
// only after a draw: the new thumbnail's ink must not wait for one.
TEST_F(JudgementTest, TheNewThumbnailShowsItsInkAFewFramesAfterItAppearsDrawnOrNot) {
  for (bool drawn : {false, true}) {
    open(kStandard.width, kStandard.height, kHiraganaKu);
    untilWriting();
    stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
    // The thumbnail comes a second after the judgement; its ink a few frames later.
    for (int frame = 0; frame < 62 + ArchiveLayer::kFramesToRead; ++frame) {
      advance(1 / 60.0);
      if (drawn) drawFrame();
    }
    // Read from the store, so the check fits the latest attempt whether or not the second opening
    // still has the record of the first.
    const int newest = stored(keys::attemptCount(1, kHiraganaKu));
    int checked = 0;
    for (engine::Node* child : detail()->archiveStrip()->children()) {
      auto* thumbnail = dynamic_cast<ArchiveLayer*>(child);
      if (!thumbnail || thumbnail->attempt() != newest) continue;
      EXPECT_TRUE(thumbnail->inkShown()) << (drawn ? "drawn" : "undrawn");
      ++checked;
    }
    // Without this the test would pass when no thumbnail matched and nothing had been looked at.
    EXPECT_EQ(checked, 1);
  }
}

// Scores are put into the record of one stored attempt and shown by loading it, so no stroke has
// to earn them. A score has no leading zeros: 7 shows one digit and 0 still shows one.
TEST_F(JudgementTest, DigitsShownForEachScore) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  untilJudged();
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {Detail::kOnesTag}},
      {7, {Detail::kOnesTag}},
      {45, {Detail::kOnesTag, Detail::kTensTag}},
      {100, {Detail::kOnesTag, Detail::kTensTag, Detail::kHundredsTag}},
  };
  for (const auto& [score, tags] : cases) {
    SaveData::saveInt(keys::attemptScore(1, kHiraganaKu, 1), score);
    detail()->loadArchive(1);
    untilReplayed();
    // The digits come up about a second after the replay, so looking sooner would find none.
    advance(1.05);
    EXPECT_EQ(detail()->score(), score);
    for (int tag : {Detail::kOnesTag, Detail::kTensTag, Detail::kHundredsTag}) {
      const bool shown = std::find(tags.begin(), tags.end(), tag) != tags.end();
      EXPECT_EQ(detail()->childByTag(tag) != nullptr, shown) << score << " tag " << tag;
    }
  }
}

TEST_F(JudgementTest, TimeOverShowsItsPictureAndCostsTenPoints) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  // One stroke is given 5 s, as three strokes are given 15. Writing is still accepted once the
  // time is up.
  advance(5.1);
  EXPECT_EQ(detail()->timeLeft(), 0);
  stroke(alongLine(*detail(), 0));
  EXPECT_NE(detail()->childByTag(Detail::kTimeOverTag), nullptr);
  // The first check ties the loss of ten to the tally, and the second fixes the number itself, so
  // a wrong tally cannot hide behind the first.
  EXPECT_EQ(detail()->score(), detail()->tally().finalScore(false, 1) - 10);
  EXPECT_EQ(detail()->score(), 90);  // three exact hits of three points, less 10
}

TEST_F(JudgementTest, BestScoreIsRewrittenOnlyByAGreaterScore) {
  // The stroke written 20 points aside: start and end earn 72 % each, the extra point all of its share.
  const std::pair<int, int> cases[] = {{0, 81}, {80, 81}, {81, 81}, {82, 82}, {100, 100}};
  for (const auto& [before, after] : cases) {
    open(kStandard.width, kStandard.height, kHiraganaKu, 1,
         [before] { SaveData::saveInt(keys::bestScore(1, kHiraganaKu), before); });
    untilWriting();
    stroke(alongLine(*detail(), 0, {20, 0}));
    ASSERT_EQ(detail()->score(), 81);
    EXPECT_EQ(stored(keys::bestScore(1, kHiraganaKu)), after) << before;
  }
}

TEST_F(JudgementTest, TheThirdGradeOneResultSchedulesAnInterstitialUntilAFourth) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  // A global that outlives the page, set so that the next result of grade 1 is the third.
  globalShared::goodCounter = 2;
  struct Case {
    float aside;  // design points the whole stroke is written to the right of its line
    int grade, counter;
    bool interstitial;
  };
  // A stroke on the line scores 100 and gets grade 1, which raises the counter; one 20 points
  // aside scores 81, gets grade 2 and leaves it alone. The interstitial depends on the counter
  // being 3, not on the grade, so the second case schedules it as well.
  const Case cases[] = {{0, 1, 3, true}, {20, 2, 3, true}, {0, 1, 4, false}, {20, 2, 4, false}};
  for (const Case& c : cases) {
    untilWriting();
    stroke(alongLine(*detail(), 0, {c.aside, 0}));
    ASSERT_EQ(detail()->goodPoints(), 1);
    EXPECT_EQ(detail()->grade(), c.grade);
    EXPECT_EQ(globalShared::goodCounter, c.counter);
    EXPECT_EQ(detail()->isScheduled("showInterAd"), c.interstitial) << c.aside;
    hostCalls.clear();
    // The scheduled call goes out within about three seconds. Retrying before that would leave
    // nothing to count.
    advance(3.05);
    EXPECT_EQ(hostCalls.size(), c.interstitial ? 1u : 0u);
    detail()->retry();
    advance(0.5);
  }
}

// The key must do nothing at all during the judgement: no transition, and no note in the store
// that the page was left by it. The same key works once the judgement is over.
TEST_F(JudgementTest, BackIsHeldWhileJudgingAndLeavesOnceJudged) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  engine::Director::instance().keyReleased(engine::Key::Back);
  EXPECT_FALSE(engine::Director::instance().isTransitioning());
  EXPECT_EQ(stored(keys::leftByBack()), 0);
  untilJudged();
  engine::Director::instance().keyReleased(engine::Key::Back);
  EXPECT_TRUE(engine::Director::instance().isTransitioning());
  EXPECT_EQ(stored(keys::leftByBack()), 1);
}

using CanvasTest = PracticeTest;

TEST_F(CanvasTest, InkIsLaidOnePerPointMovedOnlyWhenTheTouchMayInk) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  CanvasLayer* canvas = detail()->canvas();
  const engine::Vec2 start = startOf(*detail(), 0);
  advance(0.5);  // Starting: locked
  down(start);
  move({start.x + 50, start.y});
  up({start.x + 50, start.y});
  EXPECT_EQ(canvas->stampsLaid(), 0);
  untilWriting();
  // The tap lays no ink but still counts as the first stroke, so the checks below go on with the
  // second.
  down(start);
  up(start);  // no move: no ink
  EXPECT_EQ(canvas->stampsLaid(), 0);
  down(startOf(*detail(), 1));
  move({startOf(*detail(), 1).x + 50, startOf(*detail(), 1).y});
  // Fifty points moved give fifty stamps, even though the finger jumped there in a single move.
  EXPECT_EQ(canvas->stampsLaid(), 50);
  // The stamps are in the very next frame drawn.
  const engine::Image frame = drawFrame();
  const engine::Vec2 inked = pixel({startOf(*detail(), 1).x + 25, startOf(*detail(), 1).y});
  // Samples the middle of the 50-point line, where a low first colour value means dark ink and not
  // paper.
  const std::uint8_t* ink = frame.at(static_cast<int>(inked.x), static_cast<int>(inked.y));
  EXPECT_LT(ink[0], 80);
  up({startOf(*detail(), 1).x + 50, startOf(*detail(), 1).y});
  // Begun outside the writing area: no ink even over the paper.
  down({160, 20});
  move(start);
  move({start.x + 40, start.y});
  up({start.x + 40, start.y});
  EXPECT_EQ(canvas->stampsLaid(), 50);
}

// The strip is drawn over the canvas: on screens with little room below the
// paper it would hide the "off the line" label.
TEST_F(CanvasTest, TheMissLabelStaysClearOfTheStripOnEveryScreen) {
  for (const auto& [width, height] : {std::pair{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}}) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height);
    open(width, height, kHiraganaA);
    untilWriting();
    const engine::Rect label = detail()->canvas()->getMissImg()->boundingBox();
    const engine::ScrollView* strip = detail()->archiveView();
    // Y grows upwards and the strip's position is its lower edge, so its height is added to get
    // the top the label has to stay above.
    const float stripTop = strip->position().y + strip->viewSize().height;
    const PageGeometry& page = detail()->geometry();
    const float paperBottom = page.paperCentre().y - page.frameSize.height / 2;
    EXPECT_GE(label.minY(), stripTop - 1e-3f) << screen;
    EXPECT_LT(label.maxY(), paperBottom + page.frameSize.height * 0.1f)
        << screen << ": kept to the paper's margin";
  }
}

TEST_F(CanvasTest, InkTargetSizeFollowsTheScreenCase) {
  struct Case {
    int width, height;
    float xval, yval, shiftX;
  };
  // The first two numbers are added to the frame's size, times the screen scale, and the result is
  // cut to a whole number. The third is how far the ink sits left of the screen's centre.
  const Case cases[] = {{640, 960, -15, -20, 1}, {1080, 1920, 10, -18, 9}, {1080, 2400, 41, -15, 20}};
  for (const Case& c : cases) {
    // A stored "scale" is the title's record of its measure; the page measures the screen itself.
    open(c.width, c.height, kHiraganaA, 1, [] { SaveData::saveFloat(keys::screenScale(), 0.9f); });
    CanvasLayer* canvas = detail()->canvas();
    const engine::Size frame = detail()->geometry().frameSize;
    const float scale = detail()->geometry().screenScale;
    EXPECT_FLOAT_EQ(scale, 1.0f);
    const engine::Size ink = canvas->inkTargetSize();
    EXPECT_FLOAT_EQ(ink.width, std::trunc(frame.width + scale * c.xval)) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(ink.height, std::trunc(frame.height + scale * c.yval)) << c.width << "x" << c.height;
    const ScreenFit& fit = detail()->geometry().fit;
    EXPECT_FLOAT_EQ(canvas->inkTarget()->position().x, fit.visibleCenter.x - c.shiftX);
  }
}

TEST_F(CanvasTest, ModelButtonHidesTheGuideThenPlaysTheModelThatEndsOnGuideAndMarks) {
  open(kStandard.width, kStandard.height, kHiraganaA);
  untilWriting();
  CanvasLayer* canvas = detail()->canvas();
  // Three strokes give a mark each for start and end, 0 to 5 in stroke order, and the two extra
  // points follow as 6 and 7.
  EXPECT_EQ(canvas->checkCount(), 2 * 3 + 2);
  // 40 points away is past the 30 that count as a miss, which turns on mark 0.
  down({startOf(*detail(), 0).x + 40, startOf(*detail(), 0).y});  // start missed
  up(endOf(*detail(), 0));
  stroke({startOf(*detail(), 1), endOf(*detail(), 1)});
  stroke({startOf(*detail(), 2), endOf(*detail(), 2)});
  const auto shown = [canvas] {
    std::vector<int> marks;
    for (int k = 0; k < canvas->checkCount(); ++k)
      if (canvas->childByTag(CanvasLayer::kCheckTagBase + k)->isVisible()) marks.push_back(k);
    return marks;
  };
  // The missed start, and both extra points, which no move passed.
  EXPECT_EQ(shown(), (std::vector<int>{0, 6, 7}));
  EXPECT_FALSE(canvas->getGuideMenu()->isVisible());  // not offered while judging
  // Called directly, past the hidden button: the canvas itself has to refuse while the judgement
  // runs.
  canvas->guideNavi(nullptr);
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
  untilJudged();
  EXPECT_TRUE(canvas->getGuideMenu()->isVisible());
  // The same call does three things in turn. First it hides the guide and the marks, then it
  // starts the model, and during the playing it jumps to the end, where the marks come back.
  canvas->guideNavi(nullptr);
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(canvas->guideImg()->isVisible());
  EXPECT_EQ(canvas->modelImg()->opacity(), 0);
  canvas->guideNavi(nullptr);
  EXPECT_TRUE(detail()->modelPlayer()->isPlaying());
  EXPECT_FALSE(canvas->guideImg()->isVisible());
  canvas->guideNavi(nullptr);  // skips to the end
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
  EXPECT_EQ(shown(), (std::vector<int>{0, 6, 7}));
  // 51 of 255, so the model stays on the paper at a fifth of full strength.
  EXPECT_EQ(canvas->modelImg()->opacity(), 51);
}

using StoredAttemptTest = PracticeTest;

// Gives an empty image when there is no node under the tag, when the node is not a sprite, or when
// the sprite has no texture, so callers can ask for empty() without checking these first.
engine::Image shownPicture(const Detail& page) {
  auto* picture = dynamic_cast<engine::Sprite*>(page.canvas()->childByTag(CanvasLayer::kArchivePictureTag));
  return picture && picture->texture() ? picture->texture()->image() : engine::Image{};
}

TEST_F(StoredAttemptTest, ATapOnAThumbnailShowsThatAttemptAndADragDoesNot) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  engine::Director::instance().drawScene();  // the attempt picture is taken
  untilJudged();
  engine::Node* thumbnail = detail()->archiveStrip()->childByTag(ArchiveScrollLayer::kTagBase + 1);
  ASSERT_NE(thumbnail, nullptr);
  const engine::Vec2 at = thumbnail->convertToWorldSpace({0, 0});
  down(at);
  // Moving 30 points makes the touch a scroll of the strip, so lifting on it opens nothing.
  move({at.x + 30, at.y});
  up({at.x + 30, at.y});
  advance(0.4);
  EXPECT_FALSE(detail()->isViewingArchive());

  down(at);
  up(at);
  EXPECT_TRUE(detail()->isViewingArchive());
  EXPECT_TRUE(detail()->isBusy());
  untilReplayed();
  EXPECT_FALSE(shownPicture(*detail()).empty());
  EXPECT_NE(detail()->childByTag(Detail::kStampTag), nullptr);
  EXPECT_TRUE(detail()->canvas()->getCanvasLock());
  advance(1.0);
  EXPECT_FALSE(detail()->isBusy());
  EXPECT_NE(detail()->childByTag(Detail::kOnesTag), nullptr);
  // No stroke on a stored attempt.
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 1);

  // Retrying is the way out of a stored attempt. It has to take the picture and the stamp with it,
  // or they would lie over the new writing.
  detail()->retry();
  advance(0.5);
  untilWriting();
  EXPECT_FALSE(detail()->isViewingArchive());
  EXPECT_EQ(detail()->canvas()->childByTag(CanvasLayer::kArchivePictureTag), nullptr);
  EXPECT_EQ(detail()->childByTag(Detail::kStampTag), nullptr);
}

TEST_F(StoredAttemptTest, AMissingPictureShowsThePaperWithANoteInItsPlaceAndIsLoggedOnce) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  untilWriting();
  stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
  // The process ended before the picture reached the disk: it is gone before the thumbnail appears.
  advance(0.5);
  // The write runs in the background. Deleting the file before it is finished would let the writer
  // put it back.
  engine::PendingWrites::instance().waitForAll();
  std::filesystem::remove(engine::Files::instance().writableDirectory() + "paper1_8_1.png");
  std::vector<std::string> lines;
  // The sink keeps a reference to a local list, so it has to be taken off again before the test
  // ends.
  engine::setLogSink([&lines](const std::string& line) {
    if (line.find("paper1_8_1.png") != std::string::npos) lines.push_back(line);
  });
  untilJudged();
  detail()->loadArchive(1);
  untilReplayed();
  advance(1.05);
  engine::setLogSink({});
  EXPECT_TRUE(detail()->isViewingArchive());
  // In the picture's place, the note that it was not saved, as on its thumbnail.
  const engine::Node* shown = detail()->canvas()->childByTag(CanvasLayer::kArchivePictureTag);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->children().size(), 1u);
  const auto* note = dynamic_cast<const engine::Label*>(shown->children().front());
  ASSERT_NE(note, nullptr) << "the paper shows something other than the note";
  EXPECT_EQ(note->string(), LocalizedString("picture_not_saved"));
  EXPECT_NE(detail()->childByTag(Detail::kStampTag), nullptr);
  EXPECT_NE(detail()->childByTag(Detail::kOnesTag), nullptr);
  // One line from the canvas, one from the attempt's thumbnail in the strip.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("canvas:"); }),
            1);
}

// A full disk when an attempt is judged: its records stay, and its picture is
// written once a later attempt's picture finds room, so its thumbnail has ink.
TEST_F(StoredAttemptTest, APictureTheDiskHadNoRoomForIsWrittenOnceALaterOneFindsRoom) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  const std::filesystem::path first = dataDirectory() / "paper1_8_1.png";
  const auto attempt = [this] {
    untilWriting();
    stroke({startOf(*detail(), 0), endOf(*detail(), 0)});
    engine::Director::instance().drawScene();
    untilJudged();
    engine::PendingWrites::instance().waitForAll();
  };
  {
    // The disk counts as full for as long as this object lives. The attempt waits for its write
    // inside the same block, so the write fails before there is room again.
    testsupport::DiskWithRoomFor full(0);
    attempt();
  }
  ASSERT_FALSE(std::filesystem::exists(first));
  detail()->retry();
  attempt();
  EXPECT_TRUE(std::filesystem::exists(dataDirectory() / "paper1_8_2.png"));
  // Written on the writer's own time after the second picture: waited for with room for a loaded machine.
  for (int tries = 0; tries < 6000 && !std::filesystem::exists(first); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Decoding shows that the file holds a whole picture, which its mere existence would not.
  EXPECT_FALSE(engine::decodeImageFile(first.string()).empty());
  advance(0.2);
  const auto* thumbnail =
      dynamic_cast<ArchiveLayer*>(detail()->archiveStrip()->childByTag(ArchiveScrollLayer::kTagBase + 1));
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_TRUE(thumbnail->inkShown()) << "the thumbnail still says its picture was not saved";
  EXPECT_EQ(thumbnail->missingNote(), nullptr);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 2);
  EXPECT_GT(stored(keys::attemptTime(1, kHiraganaKu, 1)), 0);
}

TEST_F(StoredAttemptTest, AfterTheRecordsAreErasedANewFirstAttemptShowsItsOwnInk) {
  open(kStandard.width, kStandard.height, kHiraganaKu);
  const auto attempt = [this](float shift) {
    untilWriting();
    // The shift moves the start alone, so the ink of two attempts with different shifts cannot be
    // the same.
    stroke({{startOf(*detail(), 0).x + shift, startOf(*detail(), 0).y}, endOf(*detail(), 0)});
    engine::Director::instance().drawScene();
    untilJudged();
    detail()->loadArchive(1);
    untilReplayed();
    advance(1.05);
    return shownPicture(*detail());
  };
  const engine::Image first = attempt(0);
  ASSERT_FALSE(first.empty());
  // What the settings screen does to the player's records.
  SaveData::saveInt(keys::attemptCount(1, kHiraganaKu), 0);
  std::filesystem::remove(dataDirectory() / "paper1_8_1.png");
  // Turning away and back makes the page read its records again, now with no attempts. The first
  // call back comes during the turn and is dropped, so it is repeated after a wait.
  detail()->nextMoji();
  advance(0.3);
  detail()->prevMoji();  // refused while the page turns
  advance(1.1);
  detail()->prevMoji();
  advance(0.3);
  // With the count erased this is attempt 1 again and its picture has the same file name as the
  // first. A picture still cached under that name would bring back the old ink.
  const engine::Image second = attempt(-40);
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first.pixels, second.pixels);
  // Being different from the old picture is not enough: what is shown must be what is now on the
  // disk.
  EXPECT_EQ(second.pixels, engine::decodeImageFile((dataDirectory() / "paper1_8_1.png").string()).pixels);
}

}  // namespace
