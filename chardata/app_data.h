#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/node.h"

// The built-in model of every character: stroke counts, stroke start and end
// points and extra check points, in the 480-unit grid. Holds no state; a
// layer only so that the scenes can own it like their other parts.
class AppData : public engine::Layer {
 public:
  static AppData* create() { return engine::create<AppData>(); }
  bool init() override;

  // Count lookups take the character number minus one (0..149); anything else answers 0.
  int charaLength(int index) const;
  int addLength(int index) const;

  // Point lookups take the character number itself. {start x, start y, end x, end y}, or empty
  // for a number without a character or a stroke it does not have.
  std::vector<int> loadPoint(int number, int stroke) const;
  // The check point as floats, or (0, 0) for a number without a character or a point it does not have.
  engine::Vec2 loadAddPoint(int number, int point) const;

  static std::vector<int> pushVector(int a, int b, int c, int d);
};
