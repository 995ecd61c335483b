#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "tests/chardata/character_files.h"

namespace {

using chardata_test::Line;

// How far, in grid units, a stored point or a point of a centre line may lie from the ink of the model
// picture. A stroke of the pictures is at least about 15 units wide, so 2 keeps every point inside the
// stroke it belongs to rather than merely near the character.
constexpr float kTolerance = 2.0f;

// The fixed row of 大 was not taken from the picture's shape and cannot all meet its ink; this is
// the distance its best placement of the package outline reaches, well inside the 60 units at which
// the game counts a start or end as missed. (The kana glyph of ア is bent to meet its fixed row.)
float toleranceFor(int number) { return number == 51 ? 7.0f : kTolerance; }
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

TEST_F(StrokeDataTest, TotalsPerGroup) {
  struct Group {
    const char* name;
    int first, last, strokes, checks;
  };
  int allStrokes = 0, allChecks = 0;
  for (const Group& group : {Group{"hiragana", 1, 50, 104, 100}, Group{"kanji", 51, 100, 426, 114},
                             Group{"katakana", 101, 150, 108, 42}}) {
    int strokes = 0, checks = 0;
    for (int number = group.first; number <= group.last; ++number) {
      strokes += data->charaLength(number - 1);
      checks += data->addLength(number - 1);
    }
    EXPECT_EQ(strokes, group.strokes) << group.name;
    EXPECT_EQ(checks, group.checks) << group.name;
    allStrokes += strokes;
    allChecks += checks;
  }
  EXPECT_EQ(allStrokes, 638);
  EXPECT_EQ(allChecks, 256);
}

TEST_F(StrokeDataTest, EveryStoredPointLiesInsideTheGrid) {
  for (int number : chardata_test::characterNumbers()) {
    for (engine::Vec2 p : storedPoints(number)) {
      EXPECT_TRUE(p.x >= kLowest && p.x <= kHighest && p.y >= kLowest && p.y <= kHighest)
          << number << ": (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST_F(StrokeDataTest, CentreLinesRunFromEachStartToItsEnd) {
  for (int number : chardata_test::characterNumbers()) {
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
  for (int number : chardata_test::characterNumbers()) {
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
  for (int number : chardata_test::characterNumbers()) {
    const engine::Image model = chardata_test::modelPicture(number);
    ASSERT_FALSE(model.empty()) << number;
    const auto found = chardata_test::centreLines().find(number);
    ASSERT_NE(found, chardata_test::centreLines().end()) << number;
    const std::vector<Line>& lines = found->second;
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

// How far the model picture's ink runs on beyond a stroke's end (or, `atStart`, before its start), in
// grid units along the direction the stroke's line has there. Ink much wider across than the stroke's
// own is another stroke it meets; a stroke that ends running along another one is measured along that
// one's ink, so a few junctions read longer than their own tail.
float inkBeyond(const engine::Image& model, const Line& line, bool atStart) {
  std::vector<engine::Vec2> points(line.begin(), line.end());
  if (atStart) std::reverse(points.begin(), points.end());
  const engine::Vec2 tip = points.back();
  engine::Vec2 back = tip;
  for (auto at = points.rbegin(); at != points.rend(); ++at) {
    back = *at;
    if (at->distance(tip) >= 12) break;
  }
  if (back.distance(tip) < 1) return 0;
  const engine::Vec2 ahead = (tip - back) * (1 / back.distance(tip));
  const engine::Vec2 across{-ahead.y, ahead.x};
  const auto onInk = [&](engine::Vec2 p) { return chardata_test::distanceToInk(model, p, 1) <= 0.5f; };
  // The ink's width across the stroke's direction through p.
  const auto width = [&](engine::Vec2 p) {
    float sides = 0;
    for (float sign : {-1.0f, 1.0f})
      for (float u = 1; u <= 60 && onInk(p + across * (sign * u)); u += 1) sides += 1;
    return sides;
  };
  const float own = width(tip - ahead * 8);
  float reach = 0;
  for (float t = 1; t <= 120; t += 1) {
    const engine::Vec2 p = tip + ahead * t;
    if (!onInk(p) || width(p) > 1.6f * own + 4) break;
    reach = t;
  }
  return reach;
}

// The game counts a start or an end as missed 60 units off (29.4 design points at 0.49 a unit).
constexpr float kMissUnits = 60;

struct Tip {
  int number, stroke;  // stroke 1-based
  bool atStart;
  bool operator<(const Tip& o) const {
    return std::tie(number, stroke, atStart) < std::tie(o.number, o.stroke, o.atStart);
  }
};

// Where a stroke ends on another one and its line turns along it there, the measure runs on along the
// other stroke's ink. These points were looked at on their pictures: each ends where its own ink ends.
const std::set<Tip> kEndsOnAnotherStroke = {
    {103, 1, false}, {104, 2, true}, {104, 2, false}, {109, 3, true}, {145, 2, false}, {148, 3, true},
};

// The pictures of あ and 大 are drawn shorter where their ink ran on past the points the tables fix
// (tools/chardata/tails.py): every start and end of theirs keeps to the length of a brush's end.
constexpr float kShortenedUnits = 25;
const std::set<int> kShortenedPictures = {1, 51};

// A child who traces the model's ink to its very end must not be counted as missing its start or end.
TEST_F(StrokeDataTest, TheInkRunsNoFurtherBeyondAStartOrEndThanAMiss) {
  int beyondTwenty = 0;
  for (int number : chardata_test::characterNumbers()) {
    const engine::Image model = chardata_test::modelPicture(number);
    const auto& lines = chardata_test::centreLines().at(number);
    for (size_t i = 0; i < lines.size(); ++i)
      for (bool atStart : {true, false}) {
        const float reach = inkBeyond(model, lines[i], atStart);
        beyondTwenty += reach > 20;
        if (std::getenv("TENARAI_INK_REPORT") && reach > 20)
          std::printf("%d %zu %s %.0f\n", number, i + 1, atStart ? "start" : "end", reach);
        const Tip tip{number, static_cast<int>(i) + 1, atStart};
        const std::string where =
            std::to_string(number) + " stroke " + std::to_string(i + 1) + (atStart ? " start" : " end");
        if (kEndsOnAnotherStroke.count(tip))
          EXPECT_GT(reach, kMissUnits) << where << " now runs on " << reach << ": take it off the list";
        else
          EXPECT_LE(reach, kShortenedPictures.count(number) ? kShortenedUnits : kMissUnits)
              << where << ": the ink runs on " << reach << " units";
      }
  }
  std::printf("starts and ends whose ink runs on more than 20 units: %d\n", beyondTwenty);
}

}  // namespace
