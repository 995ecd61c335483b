/*
 * Turns stroke lengths into consecutive start and end times, then answers how far the drawing has
 * come at a given moment.
 */
#include "practice/model_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// Growth of a stroke's time with its length: 1 would be an even speed for every stroke.
constexpr double kLengthExponent = 0.6;

}  // namespace

double ModelTimeline::lengthOf(const std::vector<engine::Vec2>& line) {
  double length = 0;
  for (std::size_t k = 1; k < line.size(); ++k) length += line[k - 1].distance(line[k]);
  return length;
}

// Twice the average length, 474, takes about 1.06 s rather than 1.4. The floor of 1 keeps the time
// above zero even for a single point, so at() can divide by it.
double ModelTimeline::secondsFor(double length) {
  return kAverageStrokeSeconds * std::pow(std::max(length, 1.0) / kAverageStrokeLength, kLengthExponent);
}

ModelTimeline::ModelTimeline(const std::vector<std::vector<engine::Vec2>>& lines) {
  double clock = 0;
  for (const auto& line : lines) {
    if (!strokes_.empty()) clock += kPauseSeconds;
    const double length = lengthOf(line);
    const double end = clock + secondsFor(length);
    strokes_.push_back({clock, end, length});
    clock = end;
  }
}

ModelTimeline::Progress ModelTimeline::at(double seconds) const {
  for (std::size_t i = 0; i < strokes_.size(); ++i) {
    const Timing& stroke = strokes_[i];
    // A moment in a pause falls to the next stroke, where the clamp turns the negative share into
    // 0.
    if (seconds >= stroke.end) continue;
    const double part = std::clamp((seconds - stroke.start) / (stroke.end - stroke.start), 0.0, 1.0);
    return {static_cast<int>(i), part * stroke.length};
  }
  return {strokeCount(), 0};
}
