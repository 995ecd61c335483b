#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "tests/chardata/character_files.h"

// A guide teaches the stroke the child copies, so each stroke must read as one clean path and each number
// must be readable next to the stroke it names.
namespace {

using chardata_test::Line;
using engine::Vec2;

// The line reverses by more than this over kTurnReach units on either side of a point: a step where it
// ran past a corner and came back. Real hooks part at a sharper angle than a reversal.
constexpr float kTurnBackDegrees = 150;
constexpr int kTurnReach = 12;
// A branch: on both sides of a tip the line runs within kBranchDistance of itself for kBranchLength units,
// out along a stub and back.
constexpr float kBranchDistance = 3;
constexpr int kBranchLength = 6;
// Strokes that school writing takes out and back along themselves: the second of え, ね, れ and わ and the
// first of ん down to their foot and up again, そ along its long bar and back to where its curve leaves it,
// ゆ down its left side and back up, る and ろ down to their left corner and back up the same line.
struct Stroke {
  int number, stroke;
  bool operator==(const Stroke&) const = default;
};
constexpr Stroke kRetracedStrokes[] = {{4, 2},  {15, 1}, {24, 2}, {38, 1}, {43, 1},
                                       {44, 2}, {45, 1}, {46, 2}, {50, 1}};

bool retracedOnPurpose(int number, int stroke) {
  return std::ranges::find(kRetracedStrokes, Stroke{number, stroke}) != std::end(kRetracedStrokes);
}

// A number disc stands beside its stroke's start, with a leader line at most this many radii away.
constexpr float kMostRadiiFromStart = 4.6f;

// The line with points one unit apart.
std::vector<Vec2> unitSteps(const Line& line) {
  std::vector<Vec2> points{line.front()};
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const Vec2 a = line[k], b = line[k + 1];
    const int steps = std::max(1, static_cast<int>(std::ceil(a.distance(b))));
    for (int t = 1; t <= steps; ++t) points.push_back(a + (b - a) * (static_cast<float>(t) / steps));
  }
  return points;
}

float turnDegrees(Vec2 before, Vec2 here, Vec2 after) {
  const Vec2 u = here - before, v = after - here;
  const float lengths = u.length() * v.length();
  if (lengths == 0) return 0;
  const float cosine = std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 180.0f / static_cast<float>(M_PI);
}

std::optional<Vec2> turnBack(const std::vector<Vec2>& points) {
  for (size_t i = kTurnReach; i + kTurnReach < points.size(); ++i)
    if (turnDegrees(points[i - kTurnReach], points[i], points[i + kTurnReach]) > kTurnBackDegrees)
      return points[i];
  return std::nullopt;
}

std::optional<Vec2> branchTip(const std::vector<Vec2>& points) {
  for (size_t tip = kBranchLength; tip + kBranchLength < points.size(); ++tip) {
    bool folded = true;
    for (int k = 1; k <= kBranchLength && folded; ++k)
      folded = points[tip - k].distance(points[tip + k]) <= kBranchDistance;
    if (folded) return points[tip];
  }
  return std::nullopt;
}

std::string at(Vec2 p) { return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")"; }

TEST(GuideShapeTest, TheChecksFindAStepAndAStub) {
  const Line straight{{100, 100}, {200, 100}};
  const Line corner{{100, 100}, {200, 100}, {200, 200}};
  const Line hook{{100, 100}, {200, 100}, {170, 130}};  // turns 135 degrees: a hook, not a step
  const Line step{{100, 100}, {220, 100}, {200, 100}, {200, 200}};
  const Line stub{{100, 100}, {200, 100}, {200, 80}, {200, 100}, {300, 100}};
  for (const Line* clean : {&straight, &corner, &hook}) {
    EXPECT_FALSE(turnBack(unitSteps(*clean)));
    EXPECT_FALSE(branchTip(unitSteps(*clean)));
  }
  EXPECT_TRUE(turnBack(unitSteps(step)));
  EXPECT_TRUE(branchTip(unitSteps(step)));
  EXPECT_TRUE(branchTip(unitSteps(stub)));
}

TEST(GuideShapeTest, EveryStrokeIsOneLineWithoutStepsOrBranches) {
  for (const auto& [number, lines] : chardata_test::centreLines()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (retracedOnPurpose(number, static_cast<int>(i) + 1)) continue;
      const std::vector<Vec2> points = unitSteps(lines[i]);
      if (const auto p = turnBack(points))
        ADD_FAILURE() << number << " stroke " << i + 1 << " turns back at " << at(*p);
      if (const auto p = branchTip(points))
        ADD_FAILURE() << number << " stroke " << i + 1 << " branches at " << at(*p);
    }
  }
}

TEST(GuideShapeTest, NumberDiscsStandApartBesideTheirStrokesStarts) {
  engine::Ptr<AppData> data{AppData::create()};
  const chardata_test::GuideNumbers& numbers = chardata_test::guideNumbers();
  ASSERT_GT(numbers.radius, 0);
  for (int number : chardata_test::characterNumbers()) {
    const auto found = numbers.discs.find(number);
    ASSERT_NE(found, numbers.discs.end()) << number;
    const std::vector<Vec2>& discs = found->second;
    ASSERT_EQ(static_cast<int>(discs.size()), data->charaLength(number - 1)) << number;
    for (size_t i = 0; i < discs.size(); ++i) {
      const std::vector<int> record = data->loadPoint(number, static_cast<int>(i));
      const Vec2 start{float(record[0]), float(record[1])};
      EXPECT_LE(discs[i].distance(start), kMostRadiiFromStart * numbers.radius)
          << number << " disc " << i + 1;
      for (size_t j = i + 1; j < discs.size(); ++j)
        EXPECT_GE(discs[i].distance(discs[j]), 2 * numbers.radius)
            << number << ": disc " << j + 1 << " covers disc " << i + 1;
    }
  }
  engine::ReleasePool::drain();
}

}  // namespace
