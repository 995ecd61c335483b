#pragma once

#include <span>
#include <string>
#include <string_view>

#include "chardata/centre_tables.h"
#include "engine/base/geometry.h"
#include "practice/stroke_verdict.h"

// The one thing the page tells the child after a judgement: the first mistake
// in stroke order, the way a teacher would put it, or praise when there is none.
struct StrokeAdvice {
  enum class Kind { Praise, Order, Backwards, Path, Start, End };
  Kind kind = Kind::Praise;
  int stroke = -1;  // 0-based: the stroke spoken of; -1 for praise
  int other = -1;   // order: the stroke written in its place, -1 when not known

  // Its key in the strings files, and its words in the device's language.
  std::string_view key() const;
  std::string text() const;
};

// `writtenAs` (one entry per stroke, may be empty) tells which stroke was
// written where a stroke is judged `order`; without it the next stroke judged
// `order` is taken as the one written in its place.
StrokeAdvice adviceFor(std::span<const StrokeVerdict> verdicts, std::span<const int> writtenAs = {});

// The grid point (y down) the advice points at: where the stroke should start,
// end, or, for its path, the middle of its line.
engine::Vec2 adviceMark(const StrokeAdvice& advice, std::span<const chardata::CentreLine> lines);
