#include <gtest/gtest.h>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "practice/practice_session.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;
namespace keys = save_keys;

constexpr int kHiraganaKu = 8;  // one stroke, one extra point

TEST(PracticeSessionPlayerTest, OnlyTheSecondPlayersOwnNumberReadsAsTheSecondPlayer) {
  const struct { int stored, player; } cases[] = {{1, 1}, {-130, -130}, {2, 1}, {0, 1}, {130, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(PracticeSession::normalisedPlayer(c.stored), c.player) << c.stored;
}

using PracticeSessionTest = PracticeTest;

// A "Player" of 2 is no player number of the store's: the page works with the
// first player's records, and so must the strip it shows.
TEST_F(PracticeSessionTest, AStoredPlayerOfTwoCountsTheSameAttemptsOnThePageAndInTheStrip) {
  open(640, 960, kHiraganaKu, 1, [] {
    SaveData::saveInt(keys::player(), 2);
    SaveData::saveInt(keys::attemptCount(1, kHiraganaKu), 2);
    SaveData::saveInt(keys::attemptScore(1, kHiraganaKu, 1), 40);
    SaveData::saveInt(keys::attemptScore(1, kHiraganaKu, 2), 90);
  });
  EXPECT_EQ(detail()->playerNo(), 1);
  EXPECT_EQ(detail()->attemptCount(), 2);
  EXPECT_EQ(detail()->archiveStrip()->thumbnailCount(), 2);

  untilWriting();
  const auto data = AppData::create()->loadPoint(kHiraganaKu, 0);
  stroke({grid(data[0], data[1]), grid(data[2], data[3])});
  untilJudged();
  EXPECT_EQ(detail()->attemptCount(), 3);
  EXPECT_EQ(detail()->archiveStrip()->thumbnailCount(), 3);
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 3);
  EXPECT_EQ(stored(keys::player()), 2);  // the stored value itself is left as the menu wrote it
}

// The flags and touches the page judges by are the session's; the store gets
// the same values at the same moments.
TEST_F(PracticeSessionTest, TheAttemptsTouchesAndFlagsAreHeldInGridUnitsAndStoredAsTheyChange) {
  open(640, 960, kHiraganaKu);
  untilWriting();
  const auto data = AppData::create()->loadPoint(kHiraganaKu, 0);
  const engine::Vec2 farFromStart{static_cast<float>(data[0]) + 120, static_cast<float>(data[1])};
  const engine::Vec2 end{static_cast<float>(data[2]), static_cast<float>(data[3])};
  down(grid(farFromStart.x, farFromStart.y));
  const PracticeSession& session = detail()->session();
  EXPECT_TRUE(session.missed(0, 1));
  EXPECT_FALSE(session.missed(0, 2));
  EXPECT_EQ(stored(keys::missInProgress(1, kHiraganaKu, 0, 1)), 1);
  move(grid(end.x, end.y));
  up(grid(end.x, end.y));

  ASSERT_EQ(session.strokes().size(), 1u);
  const PracticeSession::Stroke& drawn = session.strokes().front();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_NEAR(drawn.front().x, farFromStart.x, 0.5f);
  EXPECT_NEAR(drawn.front().y, farFromStart.y, 0.5f);
  EXPECT_NEAR(drawn.back().x, end.x, 0.5f);
  EXPECT_NEAR(drawn.back().y, end.y, 0.5f);

  untilJudged();
  EXPECT_EQ(stored(keys::miss(1, kHiraganaKu, 0, 1, 1)), 1);
  EXPECT_EQ(stored(keys::miss(1, kHiraganaKu, 0, 2, 1)), 0);
  EXPECT_TRUE(session.storedMiss(1, 0, 1));
  EXPECT_EQ(stored(keys::check(1, kHiraganaKu, 0, 1)), session.checkPassed(0) ? 1 : 0);
}

// The missed end is told by its x alone (the stored rule): on a stroke whose
// start and end share x, missing one end records both, hitting both records none.
TEST_F(PracticeSessionTest, AMissOnAStrokeWhoseEndsShareXRecordsBothEnds) {
  constexpr int kSharedX = 44;  // its first stroke runs straight down
  const auto data = AppData::create()->loadPoint(kSharedX, 0);
  ASSERT_EQ(data[0], data[2]);
  const struct {
    float startOff, endOff;
    bool missed;
  } cases[] = {{120, 0, true}, {0, 120, true}, {0, 0, false}};
  for (const auto& c : cases) {
    open(640, 960, kSharedX);
    untilWriting();
    const engine::Vec2 start = grid(data[0] + c.startOff, data[1]), end = grid(data[2] + c.endOff, data[3]);
    stroke({start, end});
    EXPECT_EQ(detail()->session().missed(0, 1), c.missed) << c.startOff << " " << c.endOff;
    EXPECT_EQ(detail()->session().missed(0, 2), c.missed) << c.startOff << " " << c.endOff;
    EXPECT_EQ(stored(keys::missInProgress(1, kSharedX, 0, 1)), c.missed ? 1 : 0);
    EXPECT_EQ(stored(keys::missInProgress(1, kSharedX, 0, 2)), c.missed ? 1 : 0);
  }
}

}  // namespace
