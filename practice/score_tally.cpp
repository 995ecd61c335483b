#include "practice/score_tally.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kRewardRadius = 55;  // design points at fixRate 1
constexpr double kRampDivisor = 1.3;
// Sums such as 49 × (100 / 49) land a hair below the whole number they stand for.
constexpr double kTruncationTolerance = 1e-6;
// A touch passes through float screen transforms on its way to the grid, so a
// hit on the point itself arrives a few thousandths of a point off; far below
// a pixel, it counts as exact.
constexpr float kExactHitRadius = 0.01f;
// Just below the edges of grades 2 and 1.
constexpr int kWrongWayCeiling = 64;
constexpr int kOffLineCeiling = 84;

}  // namespace

double ScoreTally::pointValue() const { return checkTotal_ > 0 ? 100.0 / checkTotal_ : 0.0; }

double ScoreTally::rewardFraction(float distance, float fixRate) {
  const double radius = kRewardRadius * fixRate;
  if (!(distance < static_cast<float>(radius))) return 0;
  if (distance < kExactHitRadius) return 1;
  return 1 - (1 / radius) * (distance / kRampDivisor);
}

void ScoreTally::addPoint(int stroke, float distance, float fixRate) {
  if (stroke < 0) return;
  if (static_cast<std::size_t>(stroke) >= strokeFractions_.size()) strokeFractions_.resize(stroke + 1, 0.0);
  strokeFractions_[stroke] += rewardFraction(distance, fixRate);
}

void ScoreTally::forfeitStroke(int stroke) {
  if (stroke >= 0 && static_cast<std::size_t>(stroke) < strokeFractions_.size()) strokeFractions_[stroke] = 0;
}

double ScoreTally::fractions() const {
  return std::accumulate(strokeFractions_.begin(), strokeFractions_.end(), 0.0);
}

int ScoreTally::finalScore(bool timeOver, int goodPoints, int ceiling) const {
  if (checkTotal_ <= 0) return 0;
  const double earned = (fractions() + goodPoints) * 100.0 / checkTotal_ - (timeOver ? 10 : 0);
  const double truncated = std::trunc(earned + (earned >= 0 ? kTruncationTolerance : -kTruncationTolerance));
  return static_cast<int>(std::clamp(truncated, 0.0, static_cast<double>(std::clamp(ceiling, 0, 100))));
}

int ScoreTally::ceilingFor(std::span<const StrokeVerdict> verdicts) {
  int ceiling = 100;
  for (StrokeVerdict verdict : verdicts) {
    if (verdict == StrokeVerdict::Order || verdict == StrokeVerdict::Backwards) return kWrongWayCeiling;
    if (verdict == StrokeVerdict::Path) ceiling = kOffLineCeiling;
  }
  return ceiling;
}
