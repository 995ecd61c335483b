/*
 * Supplies the character tests with reference data: the stroke and check counts in the table
 * below, centre lines and number discs parsed from text files, and decoded model pictures. The
 * counts and parsed files are built on the first call, kept in function-local statics and handed
 * out by const reference, so a missing file throws at first use, not at start-up. modelPixel maps
 * grid units to picture pixels, and distanceToInk builds on it to report distances back in grid
 * units.
 */
#include "tests/chardata/character_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace chardata_test {

namespace {

// Strokes/checks, five numbers a row; "-" marks an empty number.
constexpr const char* kCountRows = R"(
3/2 2/2 2/1 2/4 3/3    3/2 4/1 1/1 3/1 2/1    3/2 1/1 2/2 3/2 1/4    4/0 2/2 1/1 1/2 2/1
4/2 3/1 2/4 2/5 1/3    3/2 1/3 4/3 1/1 4/2    3/1 2/3 3/3 2/2 3/1    3/2 - 2/2 - 2/1
2/3 2/1 1/4 2/4 1/3    2/3 - 3/3 - 1/3
3/1 3/3 4/3 4/2 4/4    4/1 5/2 5/2 5/0 5/5    5/4 6/1 6/2 6/4 6/1    7/5 7/3 7/2 7/3 7/2
7/1 8/2 8/1 8/1 8/1    8/3 8/3 8/1 9/1 9/1    9/0 9/3 10/2 10/4 10/4 11/1 11/2 11/3 12/5 12/4
12/1 12/4 12/3 12/1 13/3  13/2 14/1 14/3 14/1 18/2
2/1 2/1 3/1 3/1 3/1    2/2 3/0 2/2 3/1 2/1    3/1 3/1 2/1 2/2 2/1    3/1 3/0 3/0 3/1 2/0
2/0 2/1 2/2 4/1 1/1    2/0 2/1 1/1 1/1 4/1    2/1 3/0 2/1 2/1 3/1    2/1 - 2/1 - 3/1
2/1 2/1 2/1 1/1 3/1    2/1 - 3/0 - 2/1
)";

// The model picture: 472 pixels for the 480-unit grid at 0.98 pixels a unit, grid point (240.8, 240.8)
// at its centre.
constexpr float kPixelsPerUnit = 0.98f;
constexpr float kPictureCentre = 236.0f;
constexpr float kGridCentre = 240.8f;

// "x,y" as written by the generator.
engine::Vec2 parsePoint(const std::string& text) {
  // std::stof throws on text that holds no number, so a malformed point stops the load instead of
  // turning into a zero coordinate.
  const auto comma = text.find(',');
  return {std::stof(text.substr(0, comma)), std::stof(text.substr(comma + 1))};
}

}  // namespace

const std::vector<Counts>& expectedCounts() {
  static const std::vector<Counts> counts = [] {
    // The unused entry 0 lets a character number serve directly as the index: the first cell,
    // "3/2", lands at index 1 as 3 strokes and 2 checks.
    std::vector<Counts> result{{0, 0}};
    std::istringstream cells(kCountRows);
    std::string cell;
    while (cells >> cell) {
      // An empty number still takes a slot; skipping it would shift every later number down by
      // one.
      if (cell == "-") {
        result.push_back({0, 0});
        continue;
      }
      const auto slash = cell.find('/');
      result.push_back({std::stoi(cell.substr(0, slash)), std::stoi(cell.substr(slash + 1))});
    }
    if (result.size() != 151) throw std::logic_error("counts table must cover numbers 1..150");
    return result;
  }();
  return counts;
}

// These are the positions of the "-" cells in kCountRows, so a change to one needs the same change
// in the other. Numbers outside 1..150 also give false.
bool isEmptyNumber(int number) {
  for (int empty : {37, 39, 47, 49, 137, 139, 147, 149})
    if (number == empty) return true;
  return false;
}

std::vector<int> characterNumbers() {
  std::vector<int> numbers;
  for (int number = 1; number <= 150; ++number)
    if (!isEmptyNumber(number)) numbers.push_back(number);
  return numbers;
}

std::string repositoryPath(const std::string& relative) {
  return std::string(TENARAI_SOURCE_DIR) + "/" + relative;
}

const std::map<int, std::vector<Line>>& centreLines() {
  static const std::map<int, std::vector<Line>> lines = [] {
    std::map<int, std::vector<Line>> result;
    std::ifstream file(repositoryPath("chardata/centre_lines.txt"));
    // A throw here leaves the static uninitialised, so the next call tries to load again.
    if (!file) throw std::runtime_error("chardata/centre_lines.txt is missing");
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
      std::istringstream words(text);
      std::string word;
      words >> word;
      if (word == "number") {
        words >> number;
        // Indexing alone creates the entry, so a number without strokes is still found, with an
        // empty list. The stroke lines that follow belong to this number until the next "number"
        // line.
        result[number];
      } else if (word == "stroke") {
        Line line;
        std::string point;
        while (words >> point) line.push_back(parsePoint(point));
        result[number].push_back(line);
      }
    }
    return result;
  }();
  return lines;
}

const GuideNumbers& guideNumbers() {
  static const GuideNumbers numbers = [] {
    GuideNumbers result;
    std::ifstream file(repositoryPath("chardata/guide_numbers.txt"));
    if (!file) throw std::runtime_error("chardata/guide_numbers.txt is missing");
    std::string text;
    while (std::getline(file, text)) {
      std::istringstream words(text);
      std::string word;
      words >> word;
      if (word == "radius") {
        words >> result.radius;
      } else if (word == "number") {
        int number = 0;
        words >> number;
        // Unlike the centre lines, all discs of a number stand on its own line, one point per
        // stroke.
        std::vector<engine::Vec2>& discs = result.discs[number];
        std::string point;
        while (words >> point) discs.push_back(parsePoint(point));
      }
    }
    return result;
  }();
  return numbers;
}

engine::Image modelPicture(int number) {
  return engine::decodeImageFile(
      repositoryPath("assets/images/character/ca" + std::to_string(number) + "_l.png"));
}

// Scales about the centre: grid point (340.8, 240.8) lies 100 units to the right, so it falls on
// pixel (334, 236).
engine::Vec2 modelPixel(engine::Vec2 gridPoint) {
  return {kPictureCentre + (gridPoint.x - kGridCentre) * kPixelsPerUnit,
          kPictureCentre + (gridPoint.y - kGridCentre) * kPixelsPerUnit};
}

float distanceToInk(const engine::Image& model, engine::Vec2 gridPoint, float searchUnits) {
  const engine::Vec2 centre = modelPixel(gridPoint);
  // Rounded up so the window covers the whole search distance: 40 units are 39.2 pixels, searched
  // as 40. The window is square, so ink in its corners can give a result above searchUnits.
  const int reach = static_cast<int>(std::ceil(searchUnits * kPixelsPerUnit));
  const int cx = static_cast<int>(std::floor(centre.x));
  const int cy = static_cast<int>(std::floor(centre.y));
  float best = 1e9f;
  for (int y = cy - reach; y <= cy + reach; ++y) {
    for (int x = cx - reach; x <= cx + reach; ++x) {
      // The bounds tests must come before at(), since the window may hang over the picture's edge.
      if (x < 0 || y < 0 || x >= model.width || y >= model.height || model.at(x, y)[3] < 128) continue;
      // Measured between whole pixels, so a point anywhere inside an inked pixel gives exactly 0.
      // Two pixels away gives 2 / 0.98, about 2.04 units.
      const float pixels = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      best = std::min(best, pixels / kPixelsPerUnit);
    }
  }
  return best;
}

}  // namespace chardata_test
