#pragma once

#include <vector>

#include "engine/base/geometry.h"

// When each stroke of a model is drawn as it plays: one stroke after another,
// each from its start to its end along its centre line at an even pace, with a
// short pause between. A stroke of average length takes about 0.7 s; longer
// ones take longer, but less than in proportion, as a calm hand slows down on
// short strokes rather than racing through long ones.
class ModelTimeline {
 public:
  // The mean length of the characters' strokes along their centre lines, grid units.
  static constexpr double kAverageStrokeLength = 237;
  static constexpr double kAverageStrokeSeconds = 0.7;
  static constexpr double kPauseSeconds = 0.25;

  ModelTimeline() = default;
  // Centre lines in grid units, in writing order.
  explicit ModelTimeline(const std::vector<std::vector<engine::Vec2>>& lines);

  // How much is drawn at a moment: the strokes before `stroke` whole, and
  // `length` grid units of stroke `stroke` (which is the stroke count once all are drawn).
  struct Progress {
    int stroke = 0;
    double length = 0;
    bool operator==(const Progress&) const = default;
  };
  Progress at(double seconds) const;

  double duration() const { return strokes_.empty() ? 0 : strokes_.back().end; }
  double startOf(int stroke) const { return strokes_[static_cast<std::size_t>(stroke)].start; }
  double lengthOf(int stroke) const { return strokes_[static_cast<std::size_t>(stroke)].length; }
  int strokeCount() const { return static_cast<int>(strokes_.size()); }
  // The seconds one stroke of that length takes.
  static double secondsFor(double length);
  static double lengthOf(const std::vector<engine::Vec2>& line);

 private:
  struct Timing {
    double start, end, length;
  };
  std::vector<Timing> strokes_;
};
