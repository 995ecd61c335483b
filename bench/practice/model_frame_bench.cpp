// The frames of the practice page at 1080 × 1920 on the rasteriser while the
// model of 曜, the longest character, plays, against the page's idle frames;
// and the bytes one attempt at 曜 stores for its touches, written along the
// centre lines at the model's own pace, one touch event a frame.
//
//   bench_practice_model --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "bench/support/open_practice.h"
#include "engine/core/director.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"
#include "practice/model_timeline.h"
#include "tests/chardata/character_files.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kYou = 99;

double stepMilliseconds() {
  const Clock::time_point start = Clock::now();
  engine::Director::instance().step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void touch(void (engine::Director::*event)(int, engine::Vec2), engine::Vec2 design) {
  engine::Director& director = engine::Director::instance();
  (director.*event)(0, director.view()->designToPixels().apply(design));
}

void close(OpenPractice& session) {
  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(session.directory);
}

void BM_ModelFrames(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_model", kYou);
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  session.driver->wait(1.5);
  Detail* page = runningPage();
  page->modelPlayer()->skipToEnd();
  page->showModel();  // the guide hidden: the page as it stands while writing
  std::vector<double> idle, playing, starts;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) idle.push_back(stepMilliseconds());
    const Clock::time_point tap = Clock::now();
    page->showModel();
    starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tap).count());
    while (page->modelPlayer()->isPlaying()) playing.push_back(stepMilliseconds());
    page->showModel();  // hides the guide the model ended on
  }
  state.counters["idle_median_ms"] = median(idle);
  state.counters["playing_median_ms"] = median(playing);
  state.counters["playing_longest_ms"] = *std::max_element(playing.begin(), playing.end());
  state.counters["playing_over_idle_ms"] = median(playing) - median(idle);
  // The tap itself: the character's lines laid out, its target made, its discs cut from the guide.
  state.counters["start_longest_ms"] = *std::max_element(starts.begin(), starts.end());
  state.counters["frames_played"] =
      static_cast<double>(playing.size()) / static_cast<double>(state.iterations());
  close(session);
}
BENCHMARK(BM_ModelFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TouchesStoredForYou(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_touches", kYou);
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  session.driver->wait(1.5);
  Detail* page = runningPage();
  page->modelPlayer()->skipToEnd();
  std::size_t points = 0;
  for (auto _ : state) {
    for (const chardata_test::Line& line : chardata_test::centreLines().at(kYou)) {
      const double length = ModelTimeline::lengthOf(line);
      const int frames = static_cast<int>(std::ceil(ModelTimeline::secondsFor(length) * 60));
      touch(&engine::Director::touchBegan, page->geometry().gridPoint(line.front().x, line.front().y));
      std::size_t k = 1;
      double reached = 0;
      for (int frame = 1; frame <= frames; ++frame) {
        // The point `frame / frames` of the way along the line.
        const double goal = length * frame / frames;
        while (k + 1 < line.size() && reached + line[k - 1].distance(line[k]) < goal) {
          reached += line[k - 1].distance(line[k]);
          ++k;
        }
        const double step = line[k - 1].distance(line[k]);
        const float t = step > 0 ? static_cast<float>(std::min(1.0, (goal - reached) / step)) : 1.0f;
        const engine::Vec2 q = line[k - 1] + (line[k] - line[k - 1]) * t;
        session.driver->wait(1 / 60.0);
        touch(&engine::Director::touchMoved, page->geometry().gridPoint(q.x, q.y));
      }
      touch(&engine::Director::touchEnded, page->geometry().gridPoint(line.back().x, line.back().y));
      points += static_cast<std::size_t>(frames) + 2;
      session.driver->wait(0.3);  // the finger lifts and moves to the next start
    }
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["bytes"] = static_cast<double>(SaveData::loadString(save_keys::strokes(1, kYou, 1)).size());
  close(session);
}
BENCHMARK(BM_TouchesStoredForYou)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
