#include "practice/score_tally.h"
#include "app/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ScoreTallyTest, ExactHitsOnEveryPointGiveAFullHundred) {
  // Totals that do not divide 100 lost points to truncation on every point before.
  for (int checkTotal = 1; checkTotal <= 60; ++checkTotal) {
    for (int extras = 0; extras <= checkTotal / 3; ++extras) {
      ScoreTally tally(checkTotal);
      for (int k = 0; k < checkTotal - extras; ++k) tally.addPoint(k / 2, 0, 1);
      EXPECT_EQ(tally.finalScore(false, extras), 100) << checkTotal << " points, " << extras << " extra";
    }
  }
}

TEST(ScoreTallyTest, RewardFallsLinearlyToTheRadiusAndScalesWithTheScreen) {
  struct Case {
    float distance, fixRate;
    double fraction;
  };
  // The fraction does not run down to zero gradually: it is still 1 − 54.9/71.5 = 0.23 just inside
  // 55 and 0 from 55 on. Both lengths shrink with fixRate, so 24.47 at 0.84375 earns what 29 earns
  // at 1.
  const Case cases[] = {
      {0, 1, 1.0},
      {29, 1, 1 - 29 / 71.5},
      {30, 1, 1 - 30 / 71.5},
      {54.9f, 1, 1 - 54.9 / 71.5},
      {55, 1, 0.0},
      {93.1f, 1, 0.0},
      {29 * 0.84375f, 0.84375f, 1 - 29 / 71.5},
      {55 * 0.84375f, 0.84375f, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScoreTally::rewardFraction(c.distance, c.fixRate), c.fraction, 1e-6)
        << c.distance << " at fixRate " << c.fixRate;
}

TEST(ScoreTallyTest, PointsOffTheMarkAreSummedAndTruncatedOnce) {
  // One stroke, start and end 20 points off: 2 × 50 × (1 − 20/71.5) = 72.03.
  ScoreTally oneStroke(2);
  oneStroke.addPoint(0, 20, 1);
  oneStroke.addPoint(0, 20, 1);
  EXPECT_EQ(oneStroke.finalScore(false, 0), 72);
  // With an extra point passed: (2 × (1 − 20/71.5) + 1) × 100/3 = 81.35, where truncating the
  // integer point value and every running sum gave 23 + 23 + 33 = 79.
  ScoreTally withExtra(3);
  withExtra.addPoint(0, 20, 1);
  withExtra.addPoint(0, 20, 1);
  EXPECT_EQ(withExtra.finalScore(false, 1), 81);
}

TEST(ScoreTallyTest, TimeOverCostsTenAndTheScoreStaysWithinZeroAndAHundred) {
  struct Case {
    int checkTotal, hits, goodPoints;
    bool timeOver;
    int expected;
  };
  const Case cases[] = {
      {6, 6, 0, true, 90},                       // 100 − 10
      {6, 0, 0, true, 0},                        // −10 is shown and stored as 0
      {6, 0, 1, true, 6},                        // 16.67 − 10
      {6, 0, 0, false, 0}, {0, 0, 0, false, 0},  // nothing to judge, nothing divided by zero
      {0, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    ScoreTally tally(c.checkTotal);
    for (int k = 0; k < c.hits; ++k) tally.addPoint(k / 2, 0, 1);
    EXPECT_EQ(tally.finalScore(c.timeOver, c.goodPoints), c.expected)
        << c.checkTotal << " points, " << c.hits << " hits, time over " << c.timeOver;
  }
  EXPECT_EQ(ScoreTally(0).pointValue(), 0);
}

// A stroke in a wrong order or direction keeps the attempt below grade 2, one off its line below grade 1;
// the mildest verdicts cost nothing beyond what their points already lost.
TEST(ScoreTallyTest, VerdictsCapTheScore) {
  using V = StrokeVerdict;
  struct Case {
    std::vector<V> verdicts;
    int ceiling;
  };
  const Case cases[] = {
      {{V::Ok, V::Ok}, 100},         {{V::Start, V::End}, 100},  {{V::Ok, V::Path}, 84},
      {{V::Path, V::Backwards}, 64}, {{V::Order, V::Order}, 64}, {{}, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreTally::ceilingFor(c.verdicts), c.ceiling) << formatVerdicts(c.verdicts);
    ScoreTally tally(4);
    for (int k = 0; k < 4; ++k) tally.addPoint(k / 2, 0, 1);
    EXPECT_EQ(tally.finalScore(false, 0, ScoreTally::ceilingFor(c.verdicts)), c.ceiling)
        << formatVerdicts(c.verdicts);
  }
}

TEST(ScoreTallyTest, AForfeitedStrokeGivesBackItsStartAndEndOnly) {
  ScoreTally tally(5);  // two strokes and an extra point
  tally.addPoint(0, 0, 1);
  tally.addPoint(0, 0, 1);
  tally.addPoint(1, 20, 1);
  tally.addPoint(1, 0, 1);
  EXPECT_EQ(tally.finalScore(false, 1), 94);  // 20 + 20 + 14.4 + 20 + 20, truncated once
  tally.forfeitStroke(1);
  EXPECT_EQ(tally.finalScore(false, 1), 60);
  tally.forfeitStroke(7);  // a stroke that earned nothing
  EXPECT_EQ(tally.finalScore(false, 1), 60);
  EXPECT_NEAR(tally.fractions(), 2, 1e-9);
}

TEST(ScoreTallyTest, GradeEdges) {
  // 85 and 65 are the lowest scores of grades 1 and 2, so both bounds are inclusive.
  const std::pair<int, int> cases[] = {{100, 1}, {85, 1}, {84, 2}, {65, 2}, {64, 3}, {0, 3}};
  for (const auto& [score, grade] : cases) EXPECT_EQ(gradeOf(score), grade) << score;
}

}  // namespace
