#include "practice/score_tally.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRewardRadius = 55;  // design points at fixRate 1
constexpr double kRampDivisor = 1.3;
// Sums such as 49 × (100 / 49) land a hair below the whole number they stand for.
constexpr double kTruncationTolerance = 1e-6;
// A touch passes through float screen transforms on its way to the grid, so a
// hit on the point itself arrives a few thousandths of a point off; far below
// a pixel, it counts as exact.
constexpr float kExactHitRadius = 0.01f;

}  // namespace

double ScoreTally::pointValue() const { return checkTotal_ > 0 ? 100.0 / checkTotal_ : 0.0; }

double ScoreTally::rewardFraction(float distance, float fixRate) {
  const double radius = kRewardRadius * fixRate;
  if (!(distance < static_cast<float>(radius))) return 0;
  if (distance < kExactHitRadius) return 1;
  return 1 - (1 / radius) * (distance / kRampDivisor);
}

int ScoreTally::finalScore(bool timeOver, int goodPoints) const {
  if (checkTotal_ <= 0) return 0;
  const double earned = (fractions_ + goodPoints) * 100.0 / checkTotal_ - (timeOver ? 10 : 0);
  const double truncated = std::trunc(earned + (earned >= 0 ? kTruncationTolerance : -kTruncationTolerance));
  return static_cast<int>(std::clamp(truncated, 0.0, 100.0));
}
