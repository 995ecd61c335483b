#include "practice/model_strokes.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "practice/model_texts.h"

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

std::string_view nextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::string_view nextWord(std::string_view& line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const std::size_t end = line.find(' ');
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return word;
}

bool parsePoint(std::string_view word, engine::Vec2& point) {
  const std::size_t comma = word.find(',');
  if (comma == std::string_view::npos) return false;
  const char* end = word.data() + word.size();
  return std::from_chars(word.data(), word.data() + comma, point.x).ec == std::errc{} &&
         std::from_chars(word.data() + comma + 1, end, point.y).ec == std::errc{};
}

std::vector<engine::Vec2> parsePoints(std::string_view line) {
  std::vector<engine::Vec2> points;
  for (std::string_view word = nextWord(line); !word.empty(); word = nextWord(line)) {
    engine::Vec2 point;
    if (parsePoint(word, point)) points.push_back(point);
  }
  return points;
}

// The lines of `text` after "number N" up to the next "number", each without its first word.
std::vector<std::string_view> section(std::string_view text, int character) {
  const std::string opening = "number " + std::to_string(character);
  std::vector<std::string_view> lines;
  bool inside = false;
  while (!text.empty()) {
    std::string_view line = nextLine(text);
    if (line.starts_with("number ")) {
      if (inside) break;
      std::string_view rest = line;
      const std::string_view head = nextWord(rest);
      const std::string_view number = nextWord(rest);
      inside = std::string(head) + " " + std::string(number) == opening;
      if (inside && !rest.empty()) lines.push_back(rest);
      continue;
    }
    if (inside && line.starts_with("stroke ")) lines.push_back(line.substr(7));
  }
  return lines;
}

float discRadius(std::string_view text) {
  while (!text.empty()) {
    std::string_view line = nextLine(text);
    if (!line.starts_with("radius ")) continue;
    float radius = 0;
    line.remove_prefix(7);
    std::from_chars(line.data(), line.data() + line.size(), radius);
    return radius;
  }
  return 0;
}

}  // namespace

ModelStrokes modelStrokesOf(int character) {
  ModelStrokes model;
  for (std::string_view line : section(centreLinesText(), character)) {
    std::vector<engine::Vec2> points = parsePoints(line);
    if (!points.empty()) model.strokes.push_back({std::move(points), {}});
  }
  const std::vector<std::string_view> numbers = section(guideNumbersText(), character);
  const std::vector<engine::Vec2> discs =
      numbers.empty() ? std::vector<engine::Vec2>{} : parsePoints(numbers[0]);
  // A stroke without a number place keeps its number at its start.
  for (std::size_t i = 0; i < model.strokes.size(); ++i)
    model.strokes[i].disc = i < discs.size() ? discs[i] : model.strokes[i].line.front();
  model.discRadius = discRadius(guideNumbersText());
  return model;
}

engine::Color3 guideColourOf(int index) {
  return kGuideColours[static_cast<std::size_t>(index) % kGuideColours.size()];
}
