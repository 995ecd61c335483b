/*
 * Plays whole characters through the practice page and compares the verdicts and scores it gives
 * with what is expected. Both tests turn the pages from character 1 until the page wraps back to
 * it, writing several attempts on each and letting each judgement finish before a retry or the
 * next page. One test expects fixed results; the other runs the same synthetic strokes through the
 * judge outside the page. Mismatches are gathered in lists and checked after the last page, so one
 * run names every character that differs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/core/director.h"
#include "practice/stroke_verdict.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"
#include "tests/practice/writers.h"

namespace {

using AllCharactersTest = practice_test::PracticeTest;

// Puts single spaces between the words and none at the end, the form stored verdicts take: "ok"
// three times gives "ok ok ok".
std::string repeated(const std::string& word, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += (k ? " " : "") + word;
  return text;
}

// Every character written along its own centre lines, then again with every stroke drawn from its end
// to its start, turning the pages in their order: every stroke is judged as written, and stored so.
TEST_F(AllCharactersTest, CentreLinesGiveGradeOneAndBackwardStrokesGradeThree) {
  open(640, 960, 1);
  std::vector<std::string> notGradeOne, notGradeThree, misjudged;
  // Reads the store afresh on each call. The attempt count is part of the key, so after a retry
  // and another writing it gives the newer attempt.
  const auto verdicts = [&] {
    return SaveData::loadString(
        save_keys::verdict(detail()->playerNo(), detail()->cumoji(), detail()->attemptCount()));
  };
  int pages = 0;
  // The body has to run before the condition is tested, since the first page is already character
  // 1.
  do {
    const int character = detail()->cumoji();
    const int strokes = static_cast<int>(chardata_test::centreLines().at(character).size());
    untilWriting();
    writeAlongCentreLines(false);
    if (detail()->grade() != 1)
      notGradeOne.push_back(std::to_string(character) + ":" + std::to_string(detail()->score()));
    if (verdicts() != repeated("ok", strokes))
      misjudged.push_back(std::to_string(character) + ": " + verdicts());
    untilJudged();
    engine::Director::instance().drawScene();  // lets the attempt picture be taken
    detail()->retry();
    advance(0.5);
    untilWriting();
    writeAlongCentreLines(true);
    if (detail()->grade() != 3)
      notGradeThree.push_back(std::to_string(character) + ":" + std::to_string(detail()->score()));
    if (verdicts() != repeated("backwards", strokes))
      misjudged.push_back(std::to_string(character) + " backwards: " + verdicts());
    untilJudged();
    engine::Director::instance().drawScene();
    detail()->nextMoji();
    ++pages;
  } while (detail()->cumoji() != 1);
  // Without this count, a wrap to character 1 after a few pages would leave the lists empty and
  // the test would pass.
  EXPECT_EQ(pages, 142);
  EXPECT_TRUE(notGradeOne.empty()) << ::testing::PrintToString(notGradeOne);
  EXPECT_TRUE(notGradeThree.empty()) << ::testing::PrintToString(notGradeThree);
  EXPECT_TRUE(misjudged.empty()) << ::testing::PrintToString(misjudged);
}

// The synthetic writers of the judge's own tests, played through the page on every character: the page
// judges and scores them as those tests work them out.
TEST_F(AllCharactersTest, ThePageJudgesTheWritersAsTheirTestsWorkThemOut) {
  using writers_test::Fault;
  open(640, 960, 1);
  std::vector<std::string> differing;
  int attempts = 0;
  do {
    const int character = detail()->cumoji();
    const int strokes = static_cast<int>(chardata_test::centreLines().at(character).size());
    for (Fault fault :
         {Fault::None, Fault::Backwards, Fault::Swapped, Fault::Straightened, Fault::Scribble}) {
      // Swapping needs two strokes, so a one-stroke character gets four attempts and the others
      // five.
      if (fault == Fault::Swapped && strokes < 2) continue;
      const int target = fault == Fault::Straightened ? writers_test::mostCurved(character).stroke : 0;
      const auto written = writers_test::write(character, fault, target, 1);
      const writers_test::Outcome expected = writers_test::play(character, written);
      untilWriting();
      for (const writers_test::Stroke& line : written) {
        std::vector<engine::Vec2> points;
        for (engine::Vec2 q : line) points.push_back(grid(q.x, q.y));
        stroke(points);
      }
      std::vector<StrokeVerdict> verdicts;
      for (const StrokeJudgement& judgement : expected.judgements) verdicts.push_back(judgement.verdict);
      const std::string stored =
          SaveData::loadString(save_keys::verdict(detail()->playerNo(), character, detail()->attemptCount()));
      ++attempts;
      // Verdicts must match exactly, scores to within one point: for an expected 80 the page may
      // say 79 to 81.
      if (stored != formatVerdicts(verdicts) || std::abs(detail()->score() - expected.score) > 1)
        differing.push_back(std::to_string(character) + " " + writers_test::nameOf(fault) + ": page " +
                            stored + " " + std::to_string(detail()->score()) + ", test " +
                            formatVerdicts(verdicts) + " " + std::to_string(expected.score));
      untilJudged();
      engine::Director::instance().drawScene();
      detail()->retry();
      advance(0.5);
    }
    untilWriting();  // the page turns only once the retried page is open
    detail()->nextMoji();
  } while (detail()->cumoji() != 1);
  // Four attempts a page make 568, so passing this needs at least one character that also had a
  // swapped attempt.
  EXPECT_GT(attempts, 142 * 4);
  EXPECT_TRUE(differing.empty()) << differing.size() << " differ: " << ::testing::PrintToString(differing);
}

}  // namespace
