#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chardata/centre_tables.h"
#include "practice/stroke_judge.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/writers.h"

namespace {

using writers_test::Fault;

constexpr int kHands = 6;              // careful hands per character and fault
constexpr float kClearlyCurved = 40;  // units a stroke bulges from its chord to count as a curve

struct Figures {
  int attempts = 0, gradeOne = 0, gradeTwo = 0, gradeThree = 0, named = 0, gradeOneBefore = 0, gradeTwoBefore = 0;
  std::vector<std::string> wrong;
  void add(const writers_test::Outcome& outcome, bool nameRight) {
    ++attempts;
    const int grade = writers_test::gradeOf(outcome.score);
    gradeOne += grade == 1;
    gradeTwo += grade == 2;
    gradeThree += grade == 3;
    gradeOneBefore += writers_test::gradeOf(outcome.scoreBefore) == 1;
    gradeTwoBefore += writers_test::gradeOf(outcome.scoreBefore) == 2;
    named += nameRight;
  }
  double share(int count) const { return attempts ? 100.0 * count / attempts : 0; }
  void print(const char* name) const {
    std::printf("%-13s attempts %4d  grade 1/2/3 %5.1f%% %5.1f%% %5.1f%%  named %5.1f%%  before: grade 1 %5.1f%% 2 %5.1f%%\n",
                name, attempts, share(gradeOne), share(gradeTwo), share(gradeThree), share(named),
                share(gradeOneBefore), share(gradeTwoBefore));
  }
};

std::string verdictsOf(const writers_test::Outcome& outcome) {
  std::vector<StrokeVerdict> verdicts;
  for (const StrokeJudgement& j : outcome.judgements) verdicts.push_back(j.verdict);
  return formatVerdicts(verdicts);
}

TEST(StrokeJudgeWriters, EveryCharacterByEveryWriter) {
  Figures careful, backwards, swapped, straightened, scribble;
  for (int number : chardata_test::characterNumbers()) {
    const int strokes = static_cast<int>(chardata::centreLines(number).size());
    const writers_test::Curve curve = writers_test::mostCurved(number);
    for (unsigned hand = 1; hand <= kHands; ++hand) {
      const auto outcome = writers_test::play(number, writers_test::write(number, Fault::None, 0, hand));
      bool clean = true;
      for (const StrokeJudgement& j : outcome.judgements)
        clean = clean && j.verdict != StrokeVerdict::Order && j.verdict != StrokeVerdict::Backwards &&
                j.verdict != StrokeVerdict::Path;
      careful.add(outcome, clean);
      if (!clean) careful.wrong.push_back(std::to_string(number) + " " + verdictsOf(outcome));
      for (float imprecision : {1.5f, 2.0f, 2.5f}) {
      const auto o2 = writers_test::play(number, writers_test::write(number, Fault::None, 0, hand, imprecision));
      bool c2 = true;
      for (const StrokeJudgement& j : o2.judgements)
        c2 = c2 && j.verdict != StrokeVerdict::Order && j.verdict != StrokeVerdict::Backwards &&
                j.verdict != StrokeVerdict::Path;
      if (!c2) careful.wrong.push_back(std::to_string(imprecision) + " " + std::to_string(number) + " " + verdictsOf(o2));
      }

      const int target = static_cast<int>((hand * 5 + number) % strokes);
      const auto back = writers_test::play(number, writers_test::write(number, Fault::Backwards, target, hand));
      backwards.add(back, back.judgements[target].verdict == StrokeVerdict::Backwards);
      if (back.judgements[target].verdict != StrokeVerdict::Backwards)
        backwards.wrong.push_back(std::to_string(number) + "/" + std::to_string(target + 1) + " " + verdictsOf(back));

      if (strokes >= 2) {
        const auto swap = writers_test::play(number, writers_test::write(number, Fault::Swapped, 0, hand));
        const bool named = swap.judgements[0].verdict == StrokeVerdict::Order ||
                           swap.judgements[1].verdict == StrokeVerdict::Order;
        swapped.add(swap, named);
        if (!named) swapped.wrong.push_back(std::to_string(number) + " " + verdictsOf(swap));
      }
      if (curve.bulge >= kClearlyCurved) {
        const auto flat =
            writers_test::play(number, writers_test::write(number, Fault::Straightened, curve.stroke, hand));
        const bool named = flat.judgements[curve.stroke].verdict == StrokeVerdict::Path;
        straightened.add(flat, named);
        if (!named || writers_test::gradeOf(flat.score) == 1)
          straightened.wrong.push_back(std::to_string(number) + "/" + std::to_string(curve.stroke + 1) + " " +
                                       verdictsOf(flat));
      }
      scribble.add(writers_test::play(number, writers_test::write(number, Fault::Scribble, 0, hand)), true);
    }
  }
  careful.print("careful");
  backwards.print("backwards");
  swapped.print("swapped");
  straightened.print("straightened");
  scribble.print("scribble");
  for (const auto* f : {&careful, &backwards, &swapped, &straightened})
    std::printf("wrong: %s\n", ::testing::PrintToString(f->wrong).c_str());
}

}  // namespace
