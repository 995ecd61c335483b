/*
 * Has synthetic writers trace characters and checks the verdict the judge gives each stroke, along
 * with the score and grade that follow. The broad test plays each character through
 * writers_test::write and writers_test::play, gathers the outcomes in one Figures per kind of
 * writer, prints the shares and then holds them to percentage bounds. A second test fixes the
 * exact verdicts for a few characters. The remaining tests call judgeStrokes with hand-built
 * strokes, or send verdicts through their stored text and back.
 */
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
using writers_test::Outcome;

constexpr unsigned kHands = 6;        // careful hands per character and writer
constexpr float kClearlyCurved = 60;  // units a stroke's line bulges from its chord to be a curve

// Lists the verdicts in stroke order as text, such as "ok ok path", so that a whole attempt
// compares with one literal and reads well in a failure message.
std::string verdictsOf(const Outcome& outcome) {
  std::vector<StrokeVerdict> verdicts;
  for (const StrokeJudgement& judgement : outcome.judgements) verdicts.push_back(judgement.verdict);
  return formatVerdicts(verdicts);
}

// Asks earnsPoints rather than comparing with Ok, so the judge's own rule decides what counts as a
// fault. An attempt without judgements passes as faultless.
bool faultless(const Outcome& outcome) {
  for (const StrokeJudgement& judgement : outcome.judgements)
    if (!earnsPoints(judgement.verdict)) return false;
  return true;
}

// Shares of one writer's attempts, printed so that a change of the judge shows what it moved.
struct Figures {
  // Keeps the pointer, not a copy of the name, so the name must outlive the object; the callers
  // pass string literals.
  explicit Figures(const char* name) : writer(name) {}
  const char* writer;
  int attempts = 0, gradeOne = 0, gradeThree = 0, named = 0, gradeOneBefore = 0;
  std::vector<std::string> misjudged;

  // The caller decides what nameRight means: no fault for the careful hands, the expected verdict
  // on the right stroke for a planted fault, and any fault at all for a scribble. A wrong one is
  // kept with its verdicts, so a failed bound shows which attempts caused it.
  void add(const Outcome& outcome, bool nameRight, const std::string& label) {
    ++attempts;
    gradeOne += writers_test::gradeOf(outcome.score) == 1;
    gradeThree += writers_test::gradeOf(outcome.score) == 3;
    gradeOneBefore += writers_test::gradeOf(outcome.scoreBefore) == 1;
    named += nameRight;
    if (!nameRight) misjudged.push_back(label + ": " + verdictsOf(outcome));
  }
  // A percentage from 0 to 100. With no attempts it is 0, so a writer that was never played fails
  // the lower bounds below instead of dividing by zero.
  double share(int count) const { return attempts ? 100.0 * count / attempts : 0; }
  void print() const {
    std::printf(
        "%-13s %4d attempts: grade 1 %5.1f%% (before %5.1f%%), grade 3 %5.1f%%, fault named %5.1f%%\n",
        writer, attempts, share(gradeOne), share(gradeOneBefore), share(gradeThree), share(named));
  }
};

// Strokes count from 0 in the code and from 1 in the label: label(51, 1, 2) gives "51/2 hand 2".
std::string label(int number, int stroke, unsigned hand) {
  return std::to_string(number) + "/" + std::to_string(stroke + 1) + " hand " + std::to_string(hand);
}

// Every character by every writer, played by the tracing rules; the figures are printed.
TEST(StrokeJudgeWriters, EveryCharacterByEveryWriter) {
  Figures careful("careful"), unsteady("unsteady"), backwards("backwards"), swapped("swapped"),
      straightened("straightened"), scribbled("scribbled");
  std::vector<std::string> harsher, straightGradeOne, scribbleGraded;
  for (int number : chardata_test::characterNumbers()) {
    const int strokes = static_cast<int>(chardata::centreLines(number).size());
    // Depends on the character alone, so it is worked out once and shared by all the hands.
    const writers_test::Curve curve = writers_test::mostCurved(number);
    for (unsigned hand = 1; hand <= kHands; ++hand) {
      // A careful hand, and one twice as far off in size, place, slant and steadiness.
      for (float imprecision : {1.0f, 2.0f}) {
        // Both passes use the same seed and so the same random draws; the second is the same hand
        // with its deviations doubled, not a different writer.
        const Outcome outcome =
            writers_test::play(number, writers_test::write(number, Fault::None, 0, hand, imprecision));
        (imprecision == 1 ? careful : unsteady).add(outcome, faultless(outcome), label(number, 0, hand));
        // Collects attempts where the verdicts cost a careful or unsteady hand points it had
        // without them.
        if (outcome.score < outcome.scoreBefore) harsher.push_back(label(number, 0, hand));
      }
      for (int target = 0; target < strokes; ++target) {
        if (hand > 2) break;  // every stroke of every character, by two hands
        const Outcome outcome =
            writers_test::play(number, writers_test::write(number, Fault::Backwards, target, hand));
        backwards.add(outcome, outcome.judgements[target].verdict == StrokeVerdict::Backwards,
                      label(number, target, hand));
      }
      // A swap needs a neighbour, and the guard also keeps the modulus below from being zero. The
      // remainder is at most strokes - 2, so first + 1 is a valid stroke. With exactly two strokes
      // both choices are 0 and the same pair is played twice.
      if (strokes >= 2) {
        // The first two strokes, and another pair next to each other.
        for (int first : {0, static_cast<int>((hand + number) % (strokes - 1))}) {
          const Outcome outcome =
              writers_test::play(number, writers_test::write(number, Fault::Swapped, first, hand));
          // One Order verdict on either stroke of the pair is enough here; the test of telling
          // characters expects it on both.
          const bool named = outcome.judgements[first].verdict == StrokeVerdict::Order ||
                             outcome.judgements[first + 1].verdict == StrokeVerdict::Order;
          swapped.add(outcome, named, label(number, first, hand));
        }
      }
      // On a nearly straight stroke the straightened version would hardly differ from a careful
      // one, so such characters are left out.
      if (curve.bulge >= kClearlyCurved) {
        const Outcome outcome =
            writers_test::play(number, writers_test::write(number, Fault::Straightened, curve.stroke, hand));
        straightened.add(outcome, outcome.judgements[curve.stroke].verdict == StrokeVerdict::Path,
                         label(number, curve.stroke, hand));
        if (writers_test::gradeOf(outcome.score) == 1)
          straightGradeOne.push_back(label(number, curve.stroke, hand));
      }
      const Outcome scrawl =
          writers_test::play(number, writers_test::write(number, Fault::Scribble, 0, hand));
      // A scribble replaces every stroke, so there is no single stroke to look at: one stroke that
      // earns no points is enough.
      scribbled.add(scrawl, !faultless(scrawl), label(number, 0, hand));
      if (writers_test::gradeOf(scrawl.score) != 3) scribbleGraded.push_back(label(number, 0, hand));
    }
  }
  // Printed before the expectations, so the figures stand above any failures.
  for (const Figures* figures : {&careful, &unsteady, &backwards, &swapped, &straightened, &scribbled})
    figures->print();

  // Imprecision is no fault: nothing is named, and the score is what it was without verdicts.
  EXPECT_TRUE(careful.misjudged.empty()) << ::testing::PrintToString(careful.misjudged);
  // The unsteady hand has to stay free of faults too, though its grades are not bounded as the
  // careful hand's are.
  EXPECT_TRUE(unsteady.misjudged.empty()) << ::testing::PrintToString(unsteady.misjudged);
  EXPECT_TRUE(harsher.empty()) << ::testing::PrintToString(harsher);
  EXPECT_EQ(careful.gradeThree, 0);
  EXPECT_GE(careful.gradeOne, careful.gradeOneBefore);

  // The bounds on planted faults are shares, leaving room for a few attempts where the hand's
  // imprecision hides the fault. The lists of straightened and scribbled strokes with too good a
  // grade must be empty.
  EXPECT_GE(backwards.share(backwards.named), 95) << ::testing::PrintToString(backwards.misjudged);
  EXPECT_GE(backwards.share(backwards.gradeThree), 90);
  EXPECT_GE(swapped.share(swapped.named), 95) << ::testing::PrintToString(swapped.misjudged);
  EXPECT_GE(swapped.share(swapped.gradeThree), 90);
  EXPECT_GE(straightened.share(straightened.named), 92) << ::testing::PrintToString(straightened.misjudged);
  EXPECT_GT(straightened.share(straightened.gradeThree), 50);
  EXPECT_TRUE(straightGradeOne.empty()) << ::testing::PrintToString(straightGradeOne);
  EXPECT_TRUE(scribbleGraded.empty()) << ::testing::PrintToString(scribbleGraded);
}

// A few writers on telling characters, verdict by verdict.
TEST(StrokeJudgeWriters, TellingCharactersGetTheirVerdicts) {
  // The target counts from 0, and for a swap it is the first of the two strokes: target 1 on
  // character 51 exchanges its second and third strokes, hence "ok order order".
  struct Case {
    int number;
    Fault fault;
    int target;
    const char* verdicts;
  };
  const Case cases[] = {
      {1, Fault::None, 0, "ok ok ok"},              // あ
      {1, Fault::Backwards, 0, "backwards ok ok"},  // its first bar run right to left
      {1, Fault::Backwards, 2, "ok ok backwards"},  // its loop turned the other way
      {1, Fault::Straightened, 2, "ok ok path"},    // its loop drawn as a bare line
      {1, Fault::Swapped, 0, "order order ok"},     // the upright before the bar
      {2, Fault::Swapped, 0, "order order"},        // い
      {8, Fault::Backwards, 0, "backwards"},        // く, one stroke
      {12, Fault::Straightened, 0, "path"},         // し written as a straight line
      {18, Fault::Straightened, 0, "path"},         // つ
      {51, Fault::Swapped, 1, "ok order order"},    // 大: the sweep left after the sweep right
      {100, Fault::None, 0, "ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok"},  // 曜
      {100, Fault::Backwards, 17, "ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok ok backwards"},
      {125, Fault::Backwards, 0, "backwards"},  // ノ
      {128, Fault::Straightened, 0, "path"},    // フ
  };
  for (const Case& c : cases) {
    // The verdicts must hold for three different hands, so a case does not rest on one lucky seed.
    for (unsigned hand = 1; hand <= 3; ++hand) {
      const Outcome outcome =
          writers_test::play(c.number, writers_test::write(c.number, c.fault, c.target, hand));
      EXPECT_EQ(verdictsOf(outcome), c.verdicts)
          << c.number << " " << writers_test::nameOf(c.fault) << " hand " << hand;
    }
  }
}

// With the second and third strokes exchanged, writtenAs gives for each place the model stroke
// whose line was followed there: 0, 2, 1.
TEST(StrokeJudge, OrderNamesTheStrokeThatWasWritten) {
  const Outcome outcome = writers_test::play(51, writers_test::write(51, Fault::Swapped, 1, 1));
  ASSERT_EQ(outcome.judgements.size(), 3u);
  EXPECT_EQ(outcome.judgements[0].writtenAs, 0);
  EXPECT_EQ(outcome.judgements[1].writtenAs, 2);
  EXPECT_EQ(outcome.judgements[2].writtenAs, 1);
}

TEST(StrokeJudge, StartAndEndMissesComeAfterTheFaultsOfTheLine) {
  const auto model = chardata::centreLines(8);  // く
  std::vector<engine::Vec2> line;
  // The model's own points serve as the touches, so the line itself has no fault and the flags
  // alone decide the first three cases.
  for (const chardata::LinePoint& p : model[0]) line.push_back({p.x, p.y});
  struct Case {
    bool reversed, startMissed, endMissed;
    StrokeVerdict expected;
  };
  // Each case with several faults shows which one wins: Start over End when both ends are missed,
  // and Backwards over both.
  for (const Case& c :
       {Case{false, false, false, StrokeVerdict::Ok}, Case{false, true, true, StrokeVerdict::Start},
        Case{false, false, true, StrokeVerdict::End}, Case{true, true, true, StrokeVerdict::Backwards}}) {
    WrittenStroke stroke{line, c.startMissed, c.endMissed};
    if (c.reversed) std::reverse(stroke.points.begin(), stroke.points.end());
    const std::vector<StrokeJudgement> judged = judgeStrokes(model, std::vector<WrittenStroke>{stroke});
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].verdict, c.expected) << verdictWord(c.expected);
  }
}

TEST(StrokeJudge, StrokesWithoutTouchesAndTapsLeaveTheLine) {
  const auto model = chardata::centreLines(2);  // い
  const chardata::LinePoint start = model[0].front();
  // One touch on the first stroke's start, with the end marked missed. The verdict is Path and not
  // End, since a tap follows no line; the second stroke, not written at all, gets the same.
  const std::vector<WrittenStroke> tapOnly{{{{start.x, start.y}}, false, true}};
  const std::vector<StrokeJudgement> judged = judgeStrokes(model, tapOnly);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[0].verdict, StrokeVerdict::Path);
  EXPECT_EQ(judged[1].verdict, StrokeVerdict::Path);
  // Character 37 has to give no judgements, even though a stroke is handed in.
  EXPECT_TRUE(judgeStrokes(chardata::centreLines(37), tapOnly).empty());
}

// Stored text is read back only when it is exactly one known word per stroke, single spaces between.
TEST(StrokeVerdictText, ReadsBackOnlyWhatItWrites) {
  const std::vector<StrokeVerdict> all = {StrokeVerdict::Ok,   StrokeVerdict::Order, StrokeVerdict::Backwards,
                                          StrokeVerdict::Path, StrokeVerdict::Start, StrokeVerdict::End};
  const std::string text = formatVerdicts(all);
  // The literal pins the stored words. Renaming one in both the writer and the reader would still
  // pass the round trip below, yet make texts already stored unreadable.
  EXPECT_EQ(text, "ok order backwards path start end");
  EXPECT_EQ(parseVerdicts(text, 6), all);
  struct Case {
    const char* text;
    int strokes;
  };
  // The cases cover too few and too many words, doubled, leading, trailing and tab separators,
  // wrong case, an unknown word, and a longer word that begins with a known one.
  for (const Case& c : {Case{"", 1}, Case{"ok", 0}, Case{"ok ok", 3}, Case{"ok ok ok ok", 3},
                        Case{"ok  ok", 2}, Case{" ok", 1}, Case{"ok ", 1}, Case{"OK", 1}, Case{"ok\tok", 2},
                        Case{"ok banana", 2}, Case{"okay", 1}})
    EXPECT_FALSE(parseVerdicts(c.text, c.strokes).has_value()) << '"' << c.text << "\" of " << c.strokes;
}

}  // namespace
