// When a page opens, writing opens plainly: the count shows the moment the
// paper comes to rest, and a stroke begun then is taken; before it nothing on
// the page invites one. A stored attempt shows no count at all.
#include <gtest/gtest.h>

#include "engine/text/label.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;

constexpr int kHiraganaA = 1;

using WritingOpensTest = PracticeTest;

TEST_F(WritingOpensTest, TheCountShowsAsThePaperComesToRestAndAStrokeThenIsTaken) {
  open(640, 960, kHiraganaA);
  DetailParts* panel = detail()->parts();
  int frames = 0;
  while (!panel->getTimeLbl()->isVisible() && frames < 120) {
    EXPECT_FALSE(panel->captionLabel()->isVisible());
    EXPECT_TRUE(detail()->isBusy()) << "frame " << frames;
    advance(1 / 60.0);
    ++frames;
  }
  // The load waits 0.3 s and the page slides in for 0.5 s.
  EXPECT_LE(frames, 50);
  EXPECT_TRUE(panel->captionLabel()->isVisible());
  EXPECT_EQ(panel->getTimeLbl()->string(), "15");  // あ: three strokes, five seconds each
  EXPECT_EQ(detail()->canvas()->position().x, 0) << "the paper is at rest";

  const engine::Vec2 start = grid(240, 240);
  stroke({start, start + engine::Vec2{20, -20}, start + engine::Vec2{40, -40}});
  EXPECT_EQ(detail()->drawcount(), 1);
  EXPECT_GT(detail()->canvas()->stampsLaid(), 0);
}

TEST_F(WritingOpensTest, AStoredAttemptShowsNeitherTheCaptionNorTheCounter) {
  open(640, 960, kHiraganaA);
  untilWriting();
  writeAlongCentreLines();
  untilJudged();
  advance(1);
  detail()->loadArchive(1);
  advance(1.5);
  ASSERT_TRUE(detail()->isViewingArchive());
  EXPECT_FALSE(detail()->parts()->captionLabel()->isVisible());
  EXPECT_FALSE(detail()->parts()->getTimeLbl()->isVisible());
}

}  // namespace
