#pragma once

#include <span>
#include <vector>

#include "practice/stroke_verdict.h"

// The score of one attempt. Every judged start or end point earns a fraction of
// a full reward, falling with its distance; the fractions are summed and scaled
// to 100 points once, at the end, so that a character whose point count does
// not divide 100 can still reach it and no reward is lost to rounding on the way.
class ScoreTally {
 public:
  // Points of the character that are judged: two per stroke and its extra points.
  explicit ScoreTally(int checkTotal) : checkTotal_(checkTotal) {}

  // 100 / checkTotal, or 0 for a character without judged points.
  double pointValue() const;
  // Share of a full reward earned by a point `distance` design points off,
  // on a screen of layout scale `fixRate`: 1 when hit, 0 from 55·fixRate on.
  static double rewardFraction(float distance, float fixRate);

  // The reward of a start or end of stroke `stroke` (0-based).
  void addPoint(int stroke, float distance, float fixRate);
  // A stroke judged wrong gives back what its start and end earned.
  void forfeitStroke(int stroke);
  // The attempt's score: 10 off when no time was left, every extra point passed
  // worth a full reward, truncated once and kept within 0..ceiling.
  int finalScore(bool timeOver, int goodPoints, int ceiling = 100) const;
  double fractions() const;

  // The most an attempt may score with these verdicts: written in a wrong order
  // or direction the character is not yet right (64), off its line it is not
  // yet the best (84).
  static int ceilingFor(std::span<const StrokeVerdict> verdicts);

 private:
  int checkTotal_;
  std::vector<double> strokeFractions_;
};
