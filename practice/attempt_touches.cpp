/*
 * Gathers points into strokes under one shared count; once a point finds no room, encoded() stays
 * empty until clear().
 */
#include "practice/attempt_touches.h"

void AttemptTouches::clear() {
  strokes_.clear();
  points_ = 0;
  overflowed_ = false;
}

bool AttemptTouches::room() {
  if (points_ < stroke_record::kMaxPoints) return true;
  overflowed_ = true;
  return false;
}

void AttemptTouches::beginStroke(engine::Vec2 point, std::int32_t ms) {
  if (!room()) return;
  strokes_.push_back({{point.x, point.y, ms}});
  ++points_;
}

void AttemptTouches::addPoint(engine::Vec2 point, std::int32_t ms) {
  // A point before any stroke is dropped without counting as overflow.
  if (strokes_.empty() || !room()) return;
  strokes_.back().push_back({point.x, point.y, ms});
  ++points_;
}

std::string AttemptTouches::encoded() const {
  if (overflowed_) return {};
  return stroke_record::encode(strokes_);
}
