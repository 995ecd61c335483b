#pragma once

#include <vector>

#include "engine/base/geometry.h"

// A character's model as the guide draws it: each stroke's centre line from
// its start to its end and the centre of its number disc, in the 480-unit
// grid (x right, y down), in writing order.
struct ModelStroke {
  std::vector<engine::Vec2> line;
  engine::Vec2 disc;
};

struct ModelStrokes {
  std::vector<ModelStroke> strokes;
  float discRadius = 0;  // grid units
};

// Empty for a number without a character.
ModelStrokes modelStrokesOf(int character);

// The colour the guide pictures draw stroke `index` (0-based) in; they cycle
// through eight hues so that neighbours in writing order differ.
engine::Color3 guideColourOf(int index);
