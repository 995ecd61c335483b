#include "records/record_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records.h"
#include "app/save_keys.h"
#include "engine/platform/log.h"
#include "engine/store/key_value_store.h"
#include "records/character_record.h"

namespace {

namespace keys = save_keys;

constexpr std::int64_t kDay = 24 * 60 * 60;
// Noon of a day, UTC: the fixture's "now".
constexpr std::int64_t kNow = 20000 * kDay + kDay / 2;
constexpr int kA = 1, kI = 2, kKanjiOne = 51;

// A small store of the first player's records, damaged in the ways a store
// can be, and the log lines building from it writes.
class RecordBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { logged_.push_back(line); });
    // あ: three attempts, today, today and two days ago; the third score is damage.
    attempt(kA, 1, 40, kNow - 60);
    attempt(kA, 2, 90, kNow - 30);
    attempt(kA, 3, 250, kNow - 2 * kDay);
    store_.setInteger(keys::attemptCount(kFirstPlayer, kA), 3);
    // い: the first score is missing, the second's time lies in the future.
    store_.setInteger(keys::attemptTime(kFirstPlayer, kI, 1), static_cast<int>(kNow - 40 * kDay));
    attempt(kI, 2, 70, kNow + kDay);
    store_.setInteger(keys::attemptCount(kFirstPlayer, kI), 2);
    // 一: stored before times were kept.
    store_.setInteger(keys::attemptScore(kFirstPlayer, kKanjiOne, 1), 86);
    store_.setInteger(keys::attemptCount(kFirstPlayer, kKanjiOne), 1);
    // An empty cell's number and the other player's records count for nothing here.
    store_.setInteger(keys::attemptCount(kFirstPlayer, 37), 5);
    store_.setInteger(keys::attemptCount(kSecondPlayer, kA), 9);
    // The store held in memory says once that it has no file.
    logged_.clear();
  }
  void TearDown() override { engine::setLogSink({}); }

  void attempt(int character, int number, int score, std::int64_t time) {
    store_.setInteger(keys::attemptScore(kFirstPlayer, character, number), score);
    store_.setInteger(keys::attemptTime(kFirstPlayer, character, number), static_cast<int>(time));
  }

  engine::KeyValueStore store_;
  std::vector<std::string> logged_;
};

TEST_F(RecordBookTest, TheHeaderCountsEveryAttemptAndTheDaysOnlyOfKnownPastTimes) {
  const RecordBook book = RecordBook::build(store_, kFirstPlayer, RecordCalendar::utc(kNow));
  EXPECT_EQ(book.cells.size(), 142u);
  EXPECT_EQ(book.charactersTried, 3);
  EXPECT_EQ(book.attempts, 6);
  // あ's best is 90 (the 250 is not a score), 一's 86; い's 70 is grade 2.
  EXPECT_EQ(book.hanamaru, 2);
  // Today, two days ago, forty days ago; not the future, not the attempt without a time.
  EXPECT_EQ(book.daysPractised, 3);
  std::array<int, RecordBook::kRecentDays> recent{};
  recent[27] = 2;
  recent[25] = 1;
  EXPECT_EQ(book.recentDays, recent);

  ASSERT_NE(book.cell(kA), nullptr);
  EXPECT_EQ(book.cell(kA)->attempts, 3);
  EXPECT_EQ(book.cell(kA)->best, 90);
  EXPECT_EQ(book.cell(kI)->bestGrade(), 2);
  EXPECT_EQ(book.cell(kKanjiOne)->bestGrade(), 1);
  EXPECT_EQ(book.cell(3)->attempts, 0);
  EXPECT_EQ(book.cell(3)->bestGrade(), 0);
  EXPECT_EQ(book.cell(37), nullptr);

  EXPECT_EQ(book.damage.scoresOutOfRange, 1);
  EXPECT_EQ(book.damage.scoresMissing, 1);
  EXPECT_EQ(book.damage.timesInFuture, 1);
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("1 scores above 100"), std::string::npos) << logged_[0];
  EXPECT_NE(logged_[0].find("1 times in the future"), std::string::npos) << logged_[0];
}

TEST_F(RecordBookTest, TheSecondPlayersBookReadsOnlyTheirRecords) {
  const RecordBook book = RecordBook::build(store_, kSecondPlayer, RecordCalendar::utc(kNow));
  EXPECT_EQ(book.charactersTried, 1);
  EXPECT_EQ(book.attempts, 9);
  EXPECT_EQ(book.hanamaru, 0);
  EXPECT_EQ(book.daysPractised, 0);
  EXPECT_EQ(book.damage.scoresMissing, 9);
}

TEST_F(RecordBookTest, ACountNoStoreCouldHoldIsReadAsFarAsTheStoreGoes) {
  store_.setInteger(keys::attemptCount(kFirstPlayer, 4), 2000000000);
  logged_.clear();
  const RecordBook book = RecordBook::build(store_, kFirstPlayer, RecordCalendar::utc(kNow));
  EXPECT_EQ(book.damage.countsBeyondStore, 1);
  EXPECT_EQ(book.cell(4)->attempts, static_cast<int>(store_.size()));
  EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(RecordBookTest, TheChartHasEveryAttemptInOrderAndTheDamagedAsUnknown) {
  const CharacterRecord record = CharacterRecord::build(store_, kFirstPlayer, kA, 3);
  ASSERT_EQ(record.points.size(), 3u);
  EXPECT_EQ(record.points[0].attempt, 1);
  EXPECT_EQ(record.points[0].score, 40);
  EXPECT_EQ(record.points[1].score, 90);
  EXPECT_EQ(record.points[2].score, std::nullopt);
  EXPECT_EQ(record.first, 1);
  EXPECT_EQ(record.best, 2);
  EXPECT_EQ(record.latest, 3);
  EXPECT_EQ(record.bestScore, 90);
  EXPECT_FALSE(record.mistake);
  EXPECT_EQ(logged_.size(), 1u);

  const CharacterRecord missing = CharacterRecord::build(store_, kFirstPlayer, kI, 3);
  EXPECT_EQ(missing.points[0].score, std::nullopt);
  EXPECT_EQ(missing.best, 2);

  const CharacterRecord untried = CharacterRecord::build(store_, kFirstPlayer, 5, 2);
  EXPECT_TRUE(untried.points.empty());
  EXPECT_EQ(untried.first + untried.best + untried.latest, 0);
  EXPECT_FALSE(untried.bestScore);
}

// The verdicts' words name a fault per stroke; a word the judge never writes
// is skipped (its stroke counts as unknown), and the words after it still
// belong to their own strokes.
TEST_F(RecordBookTest, TheMistakeThatCameBackMostOftenIsFoundInTheVerdicts) {
  const std::vector<std::string> verdicts = {"ok backwards ok", "ok backwards path", "ok ok path",
                                             "wobble ok start", "ok ok ok end"};
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const int attempt = static_cast<int>(i) + 1;
    store_.setInteger(keys::attemptScore(kFirstPlayer, 3, attempt), 50);
    store_.setText(keys::verdict(kFirstPlayer, 3, attempt), verdicts[i]);
  }
  store_.setInteger(keys::attemptCount(kFirstPlayer, 3), static_cast<int>(verdicts.size()));
  logged_.clear();
  const CharacterRecord record = CharacterRecord::build(store_, kFirstPlayer, 3, 3);
  ASSERT_TRUE(record.mistake);
  // Stroke 2 backwards and stroke 3 off its line came back twice each: the earlier stroke is named.
  EXPECT_EQ(record.mistake->stroke, 1);
  EXPECT_EQ(record.mistake->fault, StrokeVerdict::Backwards);
  EXPECT_EQ(record.mistake->times, 2);
  EXPECT_EQ(record.damage.unknownWords, 1);
  EXPECT_EQ(record.best, 5);  // the latest of the equal best
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("1 unknown verdict words"), std::string::npos) << logged_[0];
}

}  // namespace
