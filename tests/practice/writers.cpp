/*
 * Writes characters as synthetic hands would and works out what the game makes of them. `write`
 * takes a character's centre lines, plants the fault in them, then sends each line through
 * fingerAlong for the touches and Hand::apply for the imprecision; a scribble skips both. `play`
 * measures those touches against the character's tables, has judgeStrokes name the faults, and
 * scores the attempt without and then with the verdicts. All randomness comes from one generator
 * seeded in `write`, so the order of the draws is part of the result.
 */
#include "tests/practice/writers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chardata/centre_tables.h"
#include "chardata/stroke_tables.h"
#include "practice/score_tally.h"

namespace writers_test {

namespace {

constexpr float kBox = 480;
constexpr float kUnitsPerDesignPoint = 1 / 0.49f;
constexpr float kMissUnits = 29.4f * kUnitsPerDesignPoint;
constexpr float kTickUnits = 40 * kUnitsPerDesignPoint;

float uniform(std::mt19937& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

Stroke lineOf(const chardata::CentreLine& line) {
  Stroke points;
  for (const chardata::LinePoint& p : line) points.push_back({p.x, p.y});
  return points;
}

// A finger along a line at an uneven pace: a touch every 2 to 12 units.
Stroke fingerAlong(const Stroke& line, std::mt19937& random) {
  Stroke touches{line.front()};
  // The distance left to the next touch, carried over corners so that short pieces don't each get
  // a touch. With 5 to go, a piece of 3 gets none and leaves 2, and the next touch falls 2 units
  // into the following piece.
  float carry = uniform(random, 2, 12);
  for (std::size_t k = 1; k < line.size(); ++k) {
    const engine::Vec2 a = line[k - 1], b = line[k];
    const float piece = std::hypot(b.x - a.x, b.y - a.y);
    float at = 0;
    while (at + carry < piece) {
      at += carry;
      touches.push_back(a + (b - a) * (at / piece));
      carry = uniform(random, 2, 12);
    }
    carry -= piece - at;
  }
  // The end is added whatever distance was left, so a stroke reaches its last point and the final
  // step may be shorter than 2 units.
  touches.push_back(line.back());
  return touches;
}

// A careful hand: the whole character a few percent off in size, place and
// slant, each stroke a little off on its own, and a slow wobble across the line.
struct Hand {
  // The initialisers draw from the generator in the order of these declarations; reordering the
  // fields would change every hand a seed gives.
  float scale, turn, shiftX, shiftY;
  float care;
  Hand(std::mt19937& random, float imprecision)
      : scale(1 + imprecision * uniform(random, -0.04f, 0.04f)),
        turn(imprecision * uniform(random, -0.035f, 0.035f)),
        shiftX(imprecision * uniform(random, -14, 14)),
        shiftY(imprecision * uniform(random, -14, 14)),
        care(imprecision) {}

  // Turns and scales about the middle of the box, so that size and slant do not also shift the
  // character. The stroke's own offset and wobble are drawn afresh at each call.
  Stroke apply(const Stroke& touches, std::mt19937& random) const {
    const float strokeX = care * uniform(random, -5, 5), strokeY = care * uniform(random, -5, 5);
    const float waves = uniform(random, 0.5f, 2.5f), phase = uniform(random, 0, 6.3f);
    const float wobble = care * uniform(random, 1, 3);
    Stroke out;
    const float c = std::cos(turn), s = std::sin(turn);
    for (std::size_t k = 0; k < touches.size(); ++k) {
      // Runs from 0 at the first touch to 1 at the last; a lone touch would divide by zero and
      // takes 0.
      const float t = touches.size() > 1 ? static_cast<float>(k) / (touches.size() - 1) : 0;
      const float x = touches[k].x - kBox / 2, y = touches[k].y - kBox / 2;
      const float across = wobble * std::sin(2 * std::numbers::pi_v<float> * waves * t + phase);
      out.push_back({kBox / 2 + scale * (c * x - s * y) + shiftX + strokeX + across,
                     kBox / 2 + scale * (s * x + c * y) + shiftY + strokeY + across});
    }
    return out;
  }
};

Stroke straight(engine::Vec2 from, engine::Vec2 to) {
  // Steps of at least 4 units, as the count is cut down: a length of 10 gives 2 steps of 5. At
  // least one step keeps the division valid, and both ends are included even when they coincide.
  const int steps = std::max(1, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 4));
  Stroke line;
  for (int k = 0; k <= steps; ++k) line.push_back(from + (to - from) * (static_cast<float>(k) / steps));
  return line;
}

// A hand that scrawls across the box, not following any line.
Stroke scribble(std::mt19937& random) {
  Stroke points;
  // Braces evaluate from left to right, so x is drawn before y and a seed repeats its scribble.
  engine::Vec2 at{uniform(random, 60, 420), uniform(random, 60, 420)};
  const int turns = std::uniform_int_distribution<int>(3, 8)(random);
  for (int k = 0; k < turns; ++k) {
    const engine::Vec2 next{uniform(random, 60, 420), uniform(random, 60, 420)};
    Stroke leg = straight(at, next);
    // Each later leg starts where the one before ended, so its first point is left out to avoid a
    // doubled touch.
    points.insert(points.end(), leg.begin() + (points.empty() ? 0 : 1), leg.end());
    at = next;
  }
  return points;
}

}  // namespace

std::string nameOf(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "careful";
    case Fault::Backwards:
      return "backwards";
    case Fault::Swapped:
      return "swapped";
    case Fault::Straightened:
      return "straightened";
    case Fault::Scribble:
      return "scribble";
  }
  return "?";
}

// On equal bulges the earlier stroke stays, and a character without any bulge gives stroke 0 with
// 0.
Curve mostCurved(int number) {
  Curve curve;
  const auto lines = chardata::centreLines(number);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const chardata::LinePoint a = lines[i].front(), b = lines[i].back();
    const float dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
    for (const chardata::LinePoint& p : lines[i]) {
      // The distance from the line through both ends: for a chord from (0, 0) to (100, 0), the
      // point (50, 30) is 30 off. A closed stroke has no chord, so the distance from its start is
      // used.
      const float off = chord > 0 ? std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / chord
                                  : std::hypot(p.x - a.x, p.y - a.y);
      if (off > curve.bulge) curve = {static_cast<int>(i), off};
    }
  }
  return curve;
}

std::vector<Stroke> write(int number, Fault fault, int target, unsigned seed, float imprecision) {
  // Mixes in the character, so one seed gives a different hand for each: seed 2 and character 51
  // start from 15889.
  std::mt19937 random(seed * 7919u + static_cast<unsigned>(number));
  const Hand hand(random, imprecision);
  const auto lines = chardata::centreLines(number);
  std::vector<Stroke> model;
  for (const chardata::CentreLine& line : lines) model.push_back(lineOf(line));
  // Faults go into the model before the hand is applied, so a faulty stroke is as imprecise as a
  // careful one. The target must be a stroke of the character, and a swap needs another after it.
  if (fault == Fault::Backwards) std::reverse(model[target].begin(), model[target].end());
  if (fault == Fault::Straightened) model[target] = straight(model[target].front(), model[target].back());
  if (fault == Fault::Swapped) std::swap(model[target], model[target + 1]);
  std::vector<Stroke> strokes;
  for (const Stroke& line : model)
    strokes.push_back(fault == Fault::Scribble ? scribble(random)
                                               : hand.apply(fingerAlong(line, random), random));
  return strokes;
}

// The limits belong to the better grade: 85 is grade 1, 84 and 65 are grade 2, 64 is grade 3.
int gradeOf(int score) { return score >= 85 ? 1 : score >= 65 ? 2 : 3; }

// Needs at least one touch in each stroke and as many strokes as the character has.
Outcome play(int number, const std::vector<Stroke>& strokes) {
  const chardata::CharacterTable& table = chardata::characterTable(number);
  const int strokeCount = static_cast<int>(table.strokes.size());
  const int checkCount = static_cast<int>(table.checks.size());
  // Two points for each stroke, its start and its end, and one for each check.
  ScoreTally tally(2 * strokeCount + checkCount);
  // The stroke that first reached each check, or -1. With a single owner, a check can be taken
  // away just once below.
  std::vector<int> tickedBy(checkCount, -1);
  std::vector<WrittenStroke> written(strokeCount);
  const auto designDistance = [](engine::Vec2 touch, int x, int y) {
    return std::hypot(touch.x - x, touch.y - y) / kUnitsPerDesignPoint;
  };
  for (int i = 0; i < strokeCount; ++i) {
    const chardata::StrokeRecord& due = table.strokes[i];
    const Stroke& touches = strokes[i];
    written[i].points = touches;
    written[i].startMissed =
        std::hypot(touches.front().x - due.startX, touches.front().y - due.startY) > kMissUnits;
    written[i].endMissed = std::hypot(touches.back().x - due.endX, touches.back().y - due.endY) > kMissUnits;
    // The point is known by its x alone, as tracing records it.
    if (due.startX == due.endX && (written[i].startMissed || written[i].endMissed))
      written[i].startMissed = written[i].endMissed = true;
    tally.addPoint(i, designDistance(touches.front(), due.startX, due.startY), 1);
    tally.addPoint(i, designDistance(touches.back(), due.endX, due.endY), 1);
    // Begins at the second touch, so putting the finger down ticks nothing.
    for (std::size_t k = 1; k < touches.size(); ++k)
      for (int j = 0; j < checkCount; ++j)
        if (tickedBy[j] < 0 &&
            std::hypot(touches[k].x - table.checks[j].x, touches[k].y - table.checks[j].y) < kTickUnits)
          tickedBy[j] = i;
  }
  Outcome outcome;
  const int ticked =
      static_cast<int>(std::count_if(tickedBy.begin(), tickedBy.end(), [](int s) { return s >= 0; }));
  // Has to be taken before the loop below, which forfeits strokes in the same tally.
  outcome.scoreBefore = tally.finalScore(false, ticked);
  outcome.judgements = judgeStrokes(chardata::centreLines(number), written);
  std::vector<StrokeVerdict> verdicts;
  int earnedChecks = ticked;
  for (int i = 0; i < strokeCount; ++i) {
    const StrokeVerdict verdict = outcome.judgements[i].verdict;
    verdicts.push_back(verdict);
    if (earnsPoints(verdict)) continue;
    tally.forfeitStroke(i);
    // Checks go with the stroke that ticked them: of 5 ticked, 2 by a faulty stroke, 3 still
    // count, even if a later good stroke passed them too.
    earnedChecks -= static_cast<int>(std::count(tickedBy.begin(), tickedBy.end(), i));
  }
  // The verdicts act twice: through the forfeited strokes and checks, and through a ceiling on the
  // score.
  outcome.score = tally.finalScore(false, earnedChecks, ScoreTally::ceilingFor(verdicts));
  return outcome;
}

}  // namespace writers_test
