#include "engine/base/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

std::vector<int> draws(engine::RandomSource& source, int count, int lowest, int highest) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(source.between(lowest, highest));
  return values;
}

TEST(RandomSourceTest, ASeedGivesTheSameChoicesAndEveryChoiceInRange) {
  engine::RandomSource& source = engine::RandomSource::instance();
  source.seed(7);
  const std::vector<int> first = draws(source, 300, 1, 3);
  source.seed(7);
  EXPECT_EQ(draws(source, 300, 1, 3), first);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 2, 3}));
  source.seed(8);
  EXPECT_NE(draws(source, 300, 1, 3), first);
  // Ranges of one value, reversed ranges and the widest range.
  EXPECT_EQ(source.between(5, 5), 5);
  EXPECT_EQ(source.between(9, 2), 9);
  // The widest range spans both signs (its width does not overflow to nothing).
  int negative = 0, positive = 0;
  for (int i = 0; i < 100; ++i) (source.between(INT_MIN, INT_MAX) < 0 ? negative : positive) += 1;
  EXPECT_GT(negative, 10);
  EXPECT_GT(positive, 10);
  EXPECT_NE(engine::RandomSource::freshSeed(), engine::RandomSource::freshSeed());
  source.seed(engine::RandomSource::kDefaultSeed);
}

}  // namespace
