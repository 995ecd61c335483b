#pragma once

#include <random>
#include <string>
#include <vector>

#include "practice/stroke_judge.h"

// Synthetic children writing a character: along its centre lines with the
// imprecision of a careful hand, and the same hand with one fault. Points are
// in the 480-unit grid, a touch at most every few units as a finger reports them.
namespace writers_test {

enum class Fault { None, Backwards, Swapped, Straightened, Scribble };
std::string nameOf(Fault fault);

using Stroke = std::vector<engine::Vec2>;

// The strokes of character `number` in the order written, as a careful hand of
// seed `seed` writes them: at imprecision 1 up to 4 % off in size, 3 % in place
// and 2 degrees in slant, each stroke up to 1 % more aside and wobbling by up
// to 3 units. With `fault`, stroke `target` is run backwards,
// swapped with the next, written as a straight line from its start to its end,
// or every stroke is a scribble.
std::vector<Stroke> write(int number, Fault fault, int target, unsigned seed, float imprecision = 1);

// The stroke of a character whose centre line runs farthest from the straight
// line between its ends, and how far.
struct Curve {
  int stroke = 0;
  float bulge = 0;
};
Curve mostCurved(int number);

// What the game makes of an attempt, worked out by its tracing rules at layout
// scale 1: the score without the verdicts as before and with them now, the verdicts,
// and which model stroke each written one followed.
struct Outcome {
  int scoreBefore = 0;
  int score = 0;
  std::vector<StrokeJudgement> judgements;
};
Outcome play(int number, const std::vector<Stroke>& strokes);

int gradeOf(int score);

}  // namespace writers_test
