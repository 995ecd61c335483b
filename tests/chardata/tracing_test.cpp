#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "tests/chardata/character_files.h"

namespace {

using chardata_test::Line;

// The practice screen at fixRate 1: visible 320 x 480 from the origin.
constexpr double kWidth = 320, kHeight = 480;
constexpr double kCentreX = kWidth / 2, kCentreY = kHeight / 2;
constexpr double kMissDistance = 29.4;
constexpr float kTickDistance = 40.0f;
constexpr float kMoveSpacing = 10.0f;  // design points between two move events at most

// Where the canvas shows a grid point, in design points (y up).
engine::Vec2 expectedAt(double x, double y) {
  const double ex = kCentreX - 118 + x * 0.49;
  const double ey = kCentreY - 118 + (236 - y * 0.49) + kHeight * 20 / 480;
  return {static_cast<float>(ex), static_cast<float>(ey)};
}

float distance(engine::Vec2 touch, double x, double y) {
  const engine::Vec2 q = expectedAt(x, y);
  const float dx = touch.x - q.x, dy = touch.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The records one attempt leaves: per stroke a missed start and end, per extra point whether it was passed.
struct Attempt {
  std::vector<std::array<int, 2>> missed;
  std::vector<int> passed;

  int missedCount() const {
    int count = 0;
    for (const auto& ends : missed) count += ends[0] + ends[1];
    return count;
  }
};

// Plays one attempt through the tracing rules: each finger path is one touch, beginning at its first point,
// moving through the rest and lifting at its last.
Attempt trace(const AppData& data, int number, const std::vector<std::vector<engine::Vec2>>& fingers) {
  const int strokes = data.charaLength(number - 1);
  const int extras = data.addLength(number - 1);
  Attempt attempt{std::vector<std::array<int, 2>>(strokes, {0, 0}), std::vector<int>(extras, 0)};
  for (int drawcount = 0; drawcount < strokes; ++drawcount) {
    const std::vector<int> drData = data.loadPoint(number, drawcount);
    const std::vector<engine::Vec2>& finger = fingers[drawcount];
    const auto scoreUpdate = [&](engine::Vec2 touch, int px, int py) {
      if (distance(touch, px, py) > kMissDistance) {
        // The point is known by its x alone.
        if (drData[0] == px) attempt.missed[drawcount][0] = 1;
        if (drData[2] == px) attempt.missed[drawcount][1] = 1;
      }
    };
    scoreUpdate(finger.front(), drData[0], drData[1]);
    for (size_t k = 1; k < finger.size(); ++k) {
      for (int j = 0; j < extras; ++j) {
        const engine::Vec2 q = data.loadAddPoint(number, j);
        if (attempt.passed[j] == 0 && distance(finger[k], q.x, q.y) < kTickDistance) attempt.passed[j] = 1;
      }
    }
    scoreUpdate(finger.back(), drData[2], drData[3]);
  }
  return attempt;
}

// A finger following a centre line, reporting a move at least every kMoveSpacing design points.
std::vector<engine::Vec2> fingerAlong(const Line& line) {
  std::vector<engine::Vec2> path{expectedAt(line.front().x, line.front().y)};
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const engine::Vec2 a = expectedAt(line[k].x, line[k].y), b = expectedAt(line[k + 1].x, line[k + 1].y);
    const int steps = std::max(1, static_cast<int>(std::ceil(a.distance(b) / kMoveSpacing)));
    for (int t = 1; t <= steps; ++t) path.push_back(a + (b - a) * (static_cast<float>(t) / steps));
  }
  return path;
}

// Empty when the number has no centre lines, which the callers report.
std::vector<std::vector<engine::Vec2>> fingersFor(int number, bool backwards) {
  std::vector<std::vector<engine::Vec2>> fingers;
  const auto found = chardata_test::centreLines().find(number);
  if (found == chardata_test::centreLines().end()) return fingers;
  for (Line line : found->second) {
    if (backwards) std::reverse(line.begin(), line.end());
    fingers.push_back(fingerAlong(line));
  }
  return fingers;
}

class TracingTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::ReleasePool::drain(); }
  engine::Ptr<AppData> data{AppData::create()};
};

TEST_F(TracingTest, FingerPathsReportMovesCloseEnough) {
  for (const auto& finger : fingersFor(100, false)) {
    for (size_t k = 1; k < finger.size(); ++k)
      EXPECT_LE(finger[k].distance(finger[k - 1]), kMoveSpacing + 1e-3f);
  }
}

TEST_F(TracingTest, DrawingEveryStrokeAlongItsCentreLineMissesNothing) {
  for (int number : chardata_test::characterNumbers()) {
    const auto fingers = fingersFor(number, false);
    if (static_cast<int>(fingers.size()) != data->charaLength(number - 1)) {
      ADD_FAILURE() << number << ": " << fingers.size() << " centre lines for "
                    << data->charaLength(number - 1) << " strokes";
      continue;
    }
    const Attempt attempt = trace(*data, number, fingers);
    EXPECT_EQ(attempt.missedCount(), 0) << number;
    for (size_t j = 0; j < attempt.passed.size(); ++j)
      EXPECT_EQ(attempt.passed[j], 1) << number << " point " << j;
  }
}

TEST_F(TracingTest, DrawingEveryStrokeBackwardsMissesAtLeastHalfTheStartsAndEnds) {
  for (int number : chardata_test::characterNumbers()) {
    const auto fingers = fingersFor(number, true);
    if (static_cast<int>(fingers.size()) != data->charaLength(number - 1)) {
      ADD_FAILURE() << number << ": " << fingers.size() << " centre lines for "
                    << data->charaLength(number - 1) << " strokes";
      continue;
    }
    const Attempt attempt = trace(*data, number, fingers);
    const int ends = 2 * data->charaLength(number - 1);
    EXPECT_GE(2 * attempt.missedCount(), ends)
        << number << ": backwards misses " << attempt.missedCount() << " of " << ends;
  }
}

}  // namespace
