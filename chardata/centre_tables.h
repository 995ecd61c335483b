#pragma once

#include <span>

#include "chardata/stroke_tables.h"

namespace chardata {

// A point of a stroke's centre line in the 480-unit grid (x right, y down).
struct LinePoint {
  float x;
  float y;
};

// The line a stroke's ink follows, from its start to its end, thinned to the
// points where it bends.
using CentreLine = std::span<const LinePoint>;

// Indexed by character number; one line per stroke, in writing order.
// Generated into centre_tables.cpp by tools/chardata/generate.py.
extern const std::span<const CentreLine> kCentreLines[kLastNumber + 1];

// Indexed by character number: the centre of each stroke's number disc on the
// character's stroke-order guide picture, in writing order.
extern const std::span<const LinePoint> kGuideDiscs[kLastNumber + 1];

// The lines of a number, or none for numbers outside 1..150 and the empty ones.
inline std::span<const CentreLine> centreLines(int number) {
  return number >= 1 && number <= kLastNumber ? kCentreLines[number] : std::span<const CentreLine>{};
}
inline std::span<const LinePoint> guideDiscs(int number) {
  return number >= 1 && number <= kLastNumber ? kGuideDiscs[number] : std::span<const LinePoint>{};
}

}  // namespace chardata
