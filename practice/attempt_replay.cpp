/*
 * Turns stored strokes into ink segments as replay time passes: the constructor fixes the speed,
 * then advanceTo() moves a cursor forward only, past empty strokes, so that stroke[point_] exists.
 */
#include "practice/attempt_replay.h"

#include <algorithm>

AttemptReplay::AttemptReplay(TimedStrokes strokes) : strokes_(std::move(strokes)) {
  std::int32_t last = 0;
  for (const TimedStroke& stroke : strokes_)
    if (!stroke.empty()) last = std::max(last, stroke.back().ms);
  // An attempt ending at 6000 ms plays at speed 2; one ending at 1500 ms keeps speed 1.
  speed_ = std::max(1.0, last / (kMaxSeconds * 1000));
  while (stroke_ < strokes_.size() && strokes_[stroke_].empty()) ++stroke_;
}

double AttemptReplay::duration() const {
  std::int32_t last = 0;
  for (const TimedStroke& stroke : strokes_)
    if (!stroke.empty()) last = std::max(last, stroke.back().ms);
  return last / speed_ / 1000;
}

std::vector<AttemptReplay::Segment> AttemptReplay::advanceTo(double seconds) {
  std::vector<Segment> due;
  const double now = seconds * 1000 * speed_;
  while (stroke_ < strokes_.size()) {
    const TimedStroke& stroke = strokes_[stroke_];
    if (stroke[point_].ms > now) break;
    if (point_ > 0) due.push_back({stroke[point_ - 1], stroke[point_]});
    if (++point_ < stroke.size()) continue;
    point_ = 0;
    do ++stroke_;
    while (stroke_ < strokes_.size() && strokes_[stroke_].empty());
  }
  return due;
}
