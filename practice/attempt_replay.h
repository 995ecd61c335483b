#pragma once

#include <cstddef>
#include <vector>

#include "practice/stroke_record.h"

// Plays stored touches again in their own order and timing, faster when the
// attempt was long: the whole replay takes at most kMaxSeconds.
class AttemptReplay {
 public:
  static constexpr double kMaxSeconds = 3.0;

  explicit AttemptReplay(TimedStrokes strokes);

  // A piece of ink to lay: from the earlier point to the later one of one stroke.
  struct Segment {
    TimedPoint from, to;
  };
  // Moves the replay on to `seconds` from its start and gives the segments
  // that became due since the last call.
  std::vector<Segment> advanceTo(double seconds);
  bool done() const { return stroke_ >= strokes_.size(); }
  double duration() const;
  // Milliseconds of the attempt per millisecond of replay.
  double speed() const { return speed_; }
  const TimedStrokes& strokes() const { return strokes_; }

 private:
  TimedStrokes strokes_;
  double speed_ = 1;
  // The next point to become due.
  std::size_t stroke_ = 0, point_ = 0;
};
