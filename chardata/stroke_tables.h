#pragma once

#include <span>

namespace chardata {

// One stroke of a character in the 480-unit grid (x right, y down).
struct StrokeRecord {
  int startX;
  int startY;
  int endX;
  int endY;
};

// A point a correct tracing passes through, besides the starts and ends.
struct CheckPoint {
  int x;
  int y;
};

struct CharacterTable {
  std::span<const StrokeRecord> strokes;  // in writing order
  std::span<const CheckPoint> checks;
};

inline constexpr int kLastNumber = 150;

// Indexed by character number; entry 0 and the empty numbers hold no strokes.
// Generated into stroke_tables.cpp by tools/chardata/generate.py.
extern const CharacterTable kCharacterTables[kLastNumber + 1];

// The table of a number, or an empty one for numbers outside 1..150.
inline const CharacterTable& characterTable(int number) {
  static constexpr CharacterTable kNone{};
  return number >= 1 && number <= kLastNumber ? kCharacterTables[number] : kNone;
}

}  // namespace chardata
