#pragma once

// Script lines for the game played headless on a 640 × 960 screen, which shows
// the whole 320 × 480 design area at two pixels a point.

#include <sstream>
#include <string>

namespace testsupport {

// The pixel of a point of the stroke grid on the practice paper.
inline std::string pixelOf(double qx, double qy) {
  const double x = 160 - 118 + qx * 0.49;
  const double y = 240 - 118 + (236 - qy * 0.49) + 20;
  std::ostringstream text;
  text << x * 2 << ' ' << (480 - y) * 2;
  return text.str();
}

// A tap on the paper's top margin: skips the model a first visit plays, and writes nothing.
inline std::string skipModel() { return "down " + pixelOf(240, -14) + "\nup " + pixelOf(240, -14) + "\n"; }

}  // namespace testsupport
