#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"

namespace {

using AllCharactersTest = practice_test::PracticeTest;

// Every character written along its own centre lines, then again with every stroke drawn from its end
// to its start, turning the pages in their order.
TEST_F(AllCharactersTest, CentreLinesGiveGradeOneAndBackwardStrokesGradeThree) {
  open(640, 960, 1);
  std::vector<std::string> notGradeOne, notGradeThree;
  int pages = 0;
  do {
    const int character = detail()->cumoji();
    const int strokes = static_cast<int>(chardata_test::centreLines().at(character).size());
    untilWriting();
    writeAlongCentreLines(false);
    if (detail()->grade() != 1)
      notGradeOne.push_back(std::to_string(character) + ":" + std::to_string(detail()->score()));
    untilJudged();
    engine::Director::instance().drawScene();  // lets the attempt picture be taken
    detail()->retry();
    advance(0.5);
    untilWriting();
    writeAlongCentreLines(true);
    if (strokes >= 2 && detail()->grade() != 3)
      notGradeThree.push_back(std::to_string(character) + ":" + std::to_string(detail()->score()));
    untilJudged();
    engine::Director::instance().drawScene();
    detail()->nextMoji();
    ++pages;
  } while (detail()->cumoji() != 1);
  EXPECT_EQ(pages, 142);
  EXPECT_TRUE(notGradeOne.empty()) << ::testing::PrintToString(notGradeOne);
  EXPECT_TRUE(notGradeThree.empty()) << ::testing::PrintToString(notGradeThree);
}

}  // namespace
