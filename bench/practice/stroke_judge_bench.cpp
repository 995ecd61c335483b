// The judge of every stroke of the longest character, 曜 (18 strokes), as the
// page runs it when the last stroke lifts: touches every few units along each
// line, a little aside and out of step, as a finger reports them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chardata/centre_tables.h"
#include "practice/stroke_judge.h"

namespace {

constexpr int kLongest = 100;
constexpr float kTouchSpacing = 4;  // grid units between two touches

std::vector<WrittenStroke> writtenAlongLines(int number) {
  std::vector<WrittenStroke> strokes;
  for (const chardata::CentreLine& line : chardata::centreLines(number)) {
    WrittenStroke stroke;
    for (std::size_t k = 1; k < line.size(); ++k) {
      const engine::Vec2 a{line[k - 1].x, line[k - 1].y}, b{line[k].x, line[k].y};
      const int steps = std::max(1, static_cast<int>(a.distance(b) / kTouchSpacing));
      for (int step = 0; step < steps; ++step) {
        const engine::Vec2 p = a + (b - a) * (static_cast<float>(step) / steps);
        stroke.points.push_back({p.x + 6 + 2 * std::sin(p.y / 20), p.y - 4});
      }
    }
    stroke.points.push_back({line.back().x + 6, line.back().y - 4});
    strokes.push_back(std::move(stroke));
  }
  return strokes;
}

void judgeEveryStrokeOfTheLongestCharacter(benchmark::State& state) {
  const auto model = chardata::centreLines(kLongest);
  const std::vector<WrittenStroke> written = writtenAlongLines(kLongest);
  for (const StrokeJudgement& judgement : judgeStrokes(model, written))
    if (judgement.verdict != StrokeVerdict::Ok) {
      state.SkipWithError("the written strokes are not judged right; the benchmark would time another path");
      return;
    }
  for (auto _ : state) benchmark::DoNotOptimize(judgeStrokes(model, written));
  state.counters["strokes"] = static_cast<double>(model.size());
}

}  // namespace

// Goal: at most 0.5 ms per judgement.
BENCHMARK(judgeEveryStrokeOfTheLongestCharacter)->Unit(benchmark::kMicrosecond);
