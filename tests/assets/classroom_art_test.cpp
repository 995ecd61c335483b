// The pictures follow what a child and a teacher read into them: red circles mean "correct", the menu's marks
// leave the character readable, and the dialog's close button stays on the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/image.h"

namespace {

engine::Image picture(const std::string& name) {
  return engine::decodeImageFile(std::string(TENARAI_SOURCE_DIR) + "/assets/images/" + name);
}

TEST(ClassroomArtTest, TheMissedPointMarkIsNotRed) {
  const engine::Image mark = picture("incollect.png");
  ASSERT_FALSE(mark.empty());
  int opaque = 0, red = 0;
  for (int y = 0; y < mark.height; ++y) {
    for (int x = 0; x < mark.width; ++x) {
      const auto* p = mark.at(x, y);
      if (p[3] < 200) continue;
      ++opaque;
      if (p[0] > p[1] + 40 && p[0] > p[2] + 40) ++red;
    }
  }
  ASSERT_GT(opaque, 20);
  EXPECT_EQ(red, 0) << red << " of " << opaque << " opaque pixels are red";
}

// Share of the directions round the centre in which the mark covers the ring band of a full-cell circle.
double ringCoverage(const engine::Image& mark) {
  const double centre = mark.width / 2.0, inner = mark.width * 0.36, outer = mark.width * 0.5;
  int covered = 0;
  constexpr int kDirections = 72;
  for (int k = 0; k < kDirections; ++k) {
    const double angle = 2 * M_PI * k / kDirections;
    for (double r = inner; r < outer; r += 0.5) {
      const int x = static_cast<int>(centre + std::cos(angle) * r),
                y = static_cast<int>(centre + std::sin(angle) * r);
      if (x >= 0 && y >= 0 && x < mark.width && y < mark.height && mark.at(x, y)[3] > 100) {
        ++covered;
        break;
      }
    }
  }
  return static_cast<double>(covered) / kDirections;
}

// Mean opacity over the middle half of the cell, where the character's strokes cross.
double middleCover(const engine::Image& mark) {
  double sum = 0;
  int count = 0;
  for (int y = mark.height / 4; y < mark.height * 3 / 4; ++y)
    for (int x = mark.width / 4; x < mark.width * 3 / 4; ++x) sum += mark.at(x, y)[3] / 255.0, ++count;
  return sum / count;
}

TEST(ClassroomArtTest, MenuMarksLeaveTheCharacterReadableAndOnlyGoodGradesAreCircled) {
  for (int grade = 1; grade <= 3; ++grade) {
    for (int variant = 1; variant <= 3; ++variant) {
      const std::string name = "stamp/stamp" + std::to_string(grade) + "_" + std::to_string(variant) + ".png";
      const engine::Image mark = picture(name);
      ASSERT_FALSE(mark.empty()) << name;
      EXPECT_LT(middleCover(mark), 0.04) << name << " covers the middle of the character";
      if (grade == 3) {
        EXPECT_LT(ringCoverage(mark), 0.5) << name << " circles the character, which reads as correct";
      }
    }
  }
}

// The dialog shows its window at 1.5 x "scale" centred on the visible area and its close button at that scale
// again, on the window's top right corner inset by 35 % of the button. "scale" is 1 on every screen, since
// the content scale factor follows the visible width (2 pixels a point at 320 points).
TEST(ClassroomArtTest, TheDialogCloseButtonStaysOnScreensFromNineBySixteenToThreeByFour) {
  const engine::Image window = picture("util/modalwindow.png");
  const engine::Image close = picture("util/btn_modalclose.png");
  ASSERT_FALSE(window.empty());
  ASSERT_FALSE(close.empty());
  constexpr double kDialogScale = 1.5;
  for (double aspect : {9.0 / 16, 10.0 / 16, 2.0 / 3, 3.0 / 4}) {
    const double visibleWidth = aspect < 2.0 / 3 ? 480 * aspect : 320;
    const double visibleHeight = aspect < 2.0 / 3 ? 480 : 320 / aspect;
    const double pixelsPerPoint = 2 / (visibleWidth / 320);
    const double w = window.width / pixelsPerPoint, h = window.height / pixelsPerPoint;
    const double bw = close.width / pixelsPerPoint, bh = close.height / pixelsPerPoint;
    const double right = kDialogScale * (w / 2 - 0.35 * bw + 0.5 * bw * kDialogScale);
    const double top = kDialogScale * (h / 2 - 0.35 * bh + 0.5 * bh * kDialogScale);
    EXPECT_LE(right, visibleWidth / 2)
        << "aspect " << aspect << ": the close button leaves the screen's side";
    EXPECT_LE(top, visibleHeight / 2) << "aspect " << aspect << ": the close button leaves the screen's top";
  }
}

}  // namespace
