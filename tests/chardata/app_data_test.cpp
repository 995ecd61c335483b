/*
 * Checks the stroke and check point tables behind AppData: counts for all 150 numbers, a few rows
 * written out in full, and the answers for lookups that have no data. Two ways of counting meet
 * here and are easy to mix up. charaLength and addLength take an index from 0, while loadPoint and
 * loadAddPoint take the character number from 1, followed by a position from 0. Number 51
 * therefore has its count at charaLength(50) and its first stroke at loadPoint(51, 0).
 */
#include <gtest/gtest.h>

#include <vector>

#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "tests/chardata/character_files.h"

namespace {

using chardata_test::expectedCounts;

class AppDataTest : public ::testing::Test {
 protected:
  // Empties the pool after each test so that pooled objects do not pile up. The data member is
  // still alive at this point, as the fixture is destroyed after TearDown.
  void TearDown() override { engine::ReleasePool::drain(); }
  engine::Ptr<AppData> data{AppData::create()};
};

TEST_F(AppDataTest, CreateGivesALayer) {
  ASSERT_TRUE(data);
  EXPECT_NE(dynamic_cast<engine::Layer*>(data.get()), nullptr);
}

TEST_F(AppDataTest, CountsFollowTheTableForEveryNumber) {
  // The expected table is indexed by the number itself, the counts by number - 1.
  for (int number = 1; number <= 150; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(data->charaLength(number - 1), expectedCounts()[number].strokes);
    EXPECT_EQ(data->addLength(number - 1), expectedCounts()[number].checks);
  }
}

TEST_F(AppDataTest, FixedRowOfTheFirstHiragana) {
  ASSERT_EQ(data->charaLength(0), 3);
  // A stroke is a record of four ints, whereas a check point below is a single Vec2.
  EXPECT_EQ(data->loadPoint(1, 0), (std::vector<int>{137, 168, 303, 137}));
  EXPECT_EQ(data->loadPoint(1, 1), (std::vector<int>{224, 74, 220, 388}));
  EXPECT_EQ(data->loadPoint(1, 2), (std::vector<int>{294, 226, 283, 419}));
  ASSERT_EQ(data->addLength(0), 2);
  EXPECT_EQ(data->loadAddPoint(1, 0), (engine::Vec2{96.0f, 378.0f}));
  EXPECT_EQ(data->loadAddPoint(1, 1), (engine::Vec2{386.0f, 306.0f}));
}

TEST_F(AppDataTest, FixedRowOfTheFirstKatakana) {
  ASSERT_EQ(data->charaLength(100), 2);
  EXPECT_EQ(data->loadPoint(101, 0), (std::vector<int>{109, 130, 276, 235}));
  EXPECT_EQ(data->loadPoint(101, 1), (std::vector<int>{240, 198, 185, 404}));
  ASSERT_EQ(data->addLength(100), 1);
  EXPECT_EQ(data->loadAddPoint(101, 0), (engine::Vec2{430.0f, 115.0f}));
}

TEST_F(AppDataTest, FixedRowOfTheFirstKanji) {
  const std::vector<std::vector<int>> strokes = {
      {103, 208, 388, 176}, {230, 78, 69, 393}, {240, 203, 422, 389}};
  ASSERT_EQ(data->charaLength(50), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(data->loadPoint(51, i), strokes[i]) << "stroke " << i;
  ASSERT_EQ(data->addLength(50), 1);
  EXPECT_EQ(data->loadAddPoint(51, 0), (engine::Vec2{365.0f, 372.0f}));
}

TEST_F(AppDataTest, LargestCharacterHasEighteenStrokeRecords) {
  EXPECT_EQ(data->charaLength(99), 18);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(data->loadPoint(100, i).size(), 4u) << "stroke " << i;
}

TEST_F(AppDataTest, CharactersWithStrokesButNoCheckPoints) {
  // These are indices, so the characters are numbers 16, 59 and 81. The zero vector is the answer
  // for "no check point".
  for (int index : {15, 58, 80}) {
    EXPECT_GT(data->charaLength(index), 0) << index;
    EXPECT_EQ(data->addLength(index), 0) << index;
    EXPECT_EQ(data->loadAddPoint(index + 1, 0), (engine::Vec2{0, 0})) << index;
  }
}

TEST_F(AppDataTest, EmptyNumbersHaveNothing) {
  // Gaps in the numbering: four below 50 and the same four shifted by 100. They are valid numbers,
  // yet they answer like ones outside the table.
  for (int number : {37, 39, 47, 49, 137, 139, 147, 149}) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(chardata_test::isEmptyNumber(number));
    EXPECT_EQ(data->charaLength(number - 1), 0);
    EXPECT_EQ(data->addLength(number - 1), 0);
    EXPECT_TRUE(data->loadPoint(number, 0).empty());
    EXPECT_EQ(data->loadAddPoint(number, 0), (engine::Vec2{0, 0}));
  }
}

TEST_F(AppDataTest, LookupsOutsideTheTablesAnswerNothing) {
  // The last valid index is 149, so 150 is the first one past the end, although 150 is a valid
  // number in the loop below.
  for (int index : {-1, 150, 151, 1000, -1000}) {
    EXPECT_EQ(data->charaLength(index), 0) << index;
    EXPECT_EQ(data->addLength(index), 0) << index;
  }
  for (int number : {0, -1, 151, 1000}) {
    EXPECT_TRUE(data->loadPoint(number, 0).empty()) << number;
    EXPECT_EQ(data->loadAddPoint(number, 0), (engine::Vec2{0, 0})) << number;
  }
  // Past the last stroke or check point of a real character.
  EXPECT_TRUE(data->loadPoint(51, 3).empty());
  // Number 51 has strokes 0 to 2, so 3 and -1 lie just outside either end.
  EXPECT_TRUE(data->loadPoint(51, -1).empty());
  EXPECT_EQ(data->loadAddPoint(51, 1), (engine::Vec2{0, 0}));
  // Number 59 has strokes but no check points, so even position 0 is past the end.
  EXPECT_EQ(data->loadAddPoint(59, 0), (engine::Vec2{0, 0}));
}

TEST(AppDataPushVector, KeepsTheOrderGiven) {
  // Descending values show up both a reversal and a sort, since either would give 1, 2, 3, 4.
  EXPECT_EQ(AppData::pushVector(4, 3, 2, 1), (std::vector<int>{4, 3, 2, 1}));
}

}  // namespace
