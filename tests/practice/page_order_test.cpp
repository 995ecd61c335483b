/*
 * Checks the order in which pages turn: 1 to 50, then 101 to 150, then 51 to 100 and back to 1,
 * with eight numbers in between that hold no character.
 */
#include "practice/page_order.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PageOrderTest, EveryRowOfTheTurningTable) {
  struct Case {
    int from, next, previous;
  };
  const Case cases[] = {
      {100, 1, 99},    {50, 101, 48},   {150, 51, 148},  {1, 2, 100},     {51, 52, 150}, {101, 102, 50},
      {36, 38, 35},    {38, 40, 36},    {46, 48, 45},    {48, 50, 46},    {40, 41, 38},  {136, 138, 135},
      {138, 140, 136}, {146, 148, 145}, {148, 150, 146}, {140, 141, 138}, {10, 11, 9},
  };
  // Both directions are checked from the same page, so a skipped number shows on either side: 36
  // goes on to 38, and 38 goes back to 36.
  for (const Case& c : cases) {
    EXPECT_EQ(page_order::next(c.from), c.next) << "next from " << c.from;
    EXPECT_EQ(page_order::previous(c.from), c.previous) << "previous from " << c.from;
  }
}

TEST(PageOrderTest, TurningVisitsEachOfTheCharactersOnceAndSkipsTheEmptySlots) {
  std::set<int> seen;
  int page = 1;
  // 150 numbers less the 8 empty ones give 142 steps. Ending on page 1 with 142 different pages
  // seen proves one closed round without repeats.
  for (int k = 0; k < 142; ++k) {
    EXPECT_TRUE(page_order::isCharacter(page)) << page;
    seen.insert(page);
    EXPECT_EQ(page_order::previous(page_order::next(page)), page);
    page = page_order::next(page);
  }
  EXPECT_EQ(page, 1);
  EXPECT_EQ(seen.size(), 142u);
}

TEST(PageOrderTest, NumbersWithoutACharacterOpenTheFirst) {
  for (int number : {0, 37, 39, 47, 49, 137, 139, 147, 149, 151, 9999, -1, -130})
    EXPECT_EQ(page_order::characterOrFirst(number), 1) << number;
  EXPECT_EQ(page_order::characterOrFirst(150), 150);
}

}  // namespace
