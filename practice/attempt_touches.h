#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "practice/stroke_record.h"

// The touches of the attempt being written, gathered stroke by stroke as the
// page traces them. Past the stored bound it keeps nothing more and only
// remembers that it overflowed, so a finger that never lifts costs no memory.
class AttemptTouches {
 public:
  void clear();
  // Points in grid units; `ms` from the attempt's first touch.
  void beginStroke(engine::Vec2 point, std::int32_t ms);
  void addPoint(engine::Vec2 point, std::int32_t ms);

  const WrittenStrokes& strokes() const { return strokes_; }
  std::size_t points() const { return points_; }
  bool overflowed() const { return overflowed_; }
  // The stored text, or empty when there is nothing to keep (no touches, or more than the bound).
  std::string encoded() const;

 private:
  bool room();

  WrittenStrokes strokes_;
  std::size_t points_ = 0;
  bool overflowed_ = false;
};
