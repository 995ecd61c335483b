#include "practice/model_strokes.h"

#include <array>

#include "chardata/centre_tables.h"

namespace {

// The palette of the guide pictures (tools/chardata/render.py), to the nearest of 255 levels.
constexpr std::array<engine::Color3, 8> kGuideColours = {{
    {217, 41, 41},
    {31, 107, 217},
    {26, 153, 64},
    {230, 133, 13},
    {140, 51, 191},
    {13, 153, 166},
    {204, 51, 140},
    {115, 115, 26},
}};

// The guide pictures' number discs: twelve pixels at 0.98 pixels a grid unit.
constexpr float kDiscRadius = 12.24f;

}  // namespace

ModelStrokes modelStrokesOf(int character) {
  ModelStrokes model;
  model.discRadius = kDiscRadius;
  const auto lines = chardata::centreLines(character);
  const auto discs = chardata::guideDiscs(character);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    ModelStroke& stroke = model.strokes.emplace_back();
    for (const chardata::LinePoint& p : lines[i]) stroke.line.push_back({p.x, p.y});
    // A stroke without a number place keeps its number at its start.
    stroke.disc = i < discs.size() ? engine::Vec2{discs[i].x, discs[i].y} : stroke.line.front();
  }
  return model;
}

engine::Color3 guideColourOf(int index) {
  return kGuideColours[static_cast<std::size_t>(index) % kGuideColours.size()];
}
