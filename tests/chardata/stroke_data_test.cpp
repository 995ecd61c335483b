#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chardata/app_data.h"
#include "engine/core/ref.h"
#include "tests/chardata/character_files.h"

namespace {

using chardata_test::Line;

// How far, in grid units, a stored point or a point of a centre line may lie from the ink of the model
// picture. A stroke of the pictures is at least about 15 units wide, so 2 keeps every point inside the
// stroke it belongs to rather than merely near the character. The three fixed rows (numbers 1, 51, 101)
// were not taken from the pictures' shapes; they may fall up to 7 units (3.4 design points, an eighth
// of the distance at which the game counts a point as missed) beside the ink.
constexpr float kTolerance = 2.0f;
constexpr float kFixedRowTolerance = 7.0f;

float toleranceFor(int number) {
  return number == 1 || number == 51 || number == 101 ? kFixedRowTolerance : kTolerance;
}
constexpr int kLowest = 40;
constexpr int kHighest = 458;

class StrokeDataTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::ReleasePool::drain(); }

  std::vector<engine::Vec2> storedPoints(int number) const {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < data->charaLength(number - 1); ++i) {
      const std::vector<int> record = data->loadPoint(number, i);
      points.push_back({static_cast<float>(record[0]), static_cast<float>(record[1])});
      points.push_back({static_cast<float>(record[2]), static_cast<float>(record[3])});
    }
    for (int j = 0; j < data->addLength(number - 1); ++j) points.push_back(data->loadAddPoint(number, j));
    return points;
  }

  engine::Ptr<AppData> data{AppData::create()};
};

TEST_F(StrokeDataTest, KanjiTotals) {
  int strokes = 0, checks = 0;
  for (int number : chardata_test::kanjiNumbers()) {
    strokes += data->charaLength(number - 1);
    checks += data->addLength(number - 1);
  }
  EXPECT_EQ(strokes, 426);
  EXPECT_EQ(checks, 114);
}

TEST_F(StrokeDataTest, EveryStoredPointLiesInsideTheGrid) {
  for (int number : chardata_test::kanjiNumbers()) {
    for (engine::Vec2 p : storedPoints(number)) {
      EXPECT_TRUE(p.x >= kLowest && p.x <= kHighest && p.y >= kLowest && p.y <= kHighest)
          << number << ": (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST_F(StrokeDataTest, CentreLinesRunFromEachStartToItsEnd) {
  for (int number : chardata_test::kanjiNumbers()) {
    SCOPED_TRACE(number);
    const auto found = chardata_test::centreLines().find(number);
    ASSERT_NE(found, chardata_test::centreLines().end());
    const std::vector<Line>& lines = found->second;
    ASSERT_EQ(static_cast<int>(lines.size()), data->charaLength(number - 1));
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::vector<int> record = data->loadPoint(number, static_cast<int>(i));
      ASSERT_GE(lines[i].size(), 2u);
      EXPECT_EQ(lines[i].front(), (engine::Vec2{float(record[0]), float(record[1])})) << "stroke " << i;
      EXPECT_EQ(lines[i].back(), (engine::Vec2{float(record[2]), float(record[3])})) << "stroke " << i;
    }
  }
}

TEST_F(StrokeDataTest, StoredPointsLieOnTheInkOfTheModelPicture) {
  for (int number : chardata_test::kanjiNumbers()) {
    const engine::Image model = chardata_test::modelPicture(number);
    ASSERT_EQ(model.width, 472) << number;
    ASSERT_EQ(model.height, 472) << number;
    for (engine::Vec2 p : storedPoints(number)) {
      EXPECT_LE(chardata_test::distanceToInk(model, p), toleranceFor(number))
          << number << ": (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST_F(StrokeDataTest, CentreLinesStayOnTheInkAlongTheirWholeLength) {
  for (int number : chardata_test::kanjiNumbers()) {
    const engine::Image model = chardata_test::modelPicture(number);
    ASSERT_FALSE(model.empty()) << number;
    const std::vector<Line>& lines = chardata_test::centreLines().at(number);
    for (size_t i = 0; i < lines.size(); ++i) {
      float worst = 0;
      engine::Vec2 worstAt;
      for (size_t k = 0; k + 1 < lines[i].size(); ++k) {
        const engine::Vec2 a = lines[i][k], b = lines[i][k + 1];
        const int steps = std::max(1, static_cast<int>(std::ceil(a.distance(b))));  // one unit apart
        for (int t = 0; t <= steps; ++t) {
          const engine::Vec2 p = a + (b - a) * (static_cast<float>(t) / steps);
          const float distance = chardata_test::distanceToInk(model, p);
          if (distance > worst) worst = distance, worstAt = p;
        }
      }
      EXPECT_LE(worst, toleranceFor(number))
          << number << " stroke " << i + 1 << " leaves the ink at (" << worstAt.x << ", " << worstAt.y << ")";
    }
  }
}

}  // namespace
