#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/image.h"

// Fixed shape of the character set and the generated files the tests compare the tables with.
namespace chardata_test {

struct Counts {
  int strokes;
  int checks;
};

// Strokes and extra check points of numbers 1..150 (index 0 unused); {0, 0} for the empty numbers.
const std::vector<Counts>& expectedCounts();
bool isEmptyNumber(int number);

// The 142 numbers that carry a character.
std::vector<int> characterNumbers();

using Line = std::vector<engine::Vec2>;
// number -> resolved centre line of each stroke, from chardata/centre_lines.txt.
const std::map<int, std::vector<Line>>& centreLines();

// Where the guide pictures draw their stroke numbers, from chardata/guide_numbers.txt: per number, the
// centre of each stroke's disc in grid units, in writing order.
struct GuideNumbers {
  float radius = 0;
  std::map<int, std::vector<engine::Vec2>> discs;
};
const GuideNumbers& guideNumbers();

// "character/ca%d_l.png" of a number, decoded.
engine::Image modelPicture(int number);

// Where a grid point falls on the model picture, in pixels.
engine::Vec2 modelPixel(engine::Vec2 gridPoint);

// Distance, in grid units, from a grid point to the nearest pixel of the model picture that is at least
// half covered with ink; 0 on the ink, a large value when no ink is within `searchUnits`.
float distanceToInk(const engine::Image& model, engine::Vec2 gridPoint, float searchUnits = 40);

std::string repositoryPath(const std::string& relative);

}  // namespace chardata_test
