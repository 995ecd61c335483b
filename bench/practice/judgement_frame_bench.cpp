// The frames of a judgement on the software renderer at 1080 × 1920: the
// stamp, the particles, the new thumbnail, the digits and the saving of the
// attempt picture, against the page's idle frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "bench/support/open_practice.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/pending_writes.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"
#include "tests/chardata/character_files.h"

namespace {

using Clock = std::chrono::steady_clock;

double stepMilliseconds() {
  const Clock::time_point start = Clock::now();
  engine::Director::instance().step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Touches in design points, as the driver's pixels.
void touch(void (engine::Director::*event)(int, engine::Vec2), engine::Vec2 design) {
  engine::Director& director = engine::Director::instance();
  (director.*event)(0, director.view()->designToPixels().apply(design));
}

void BM_JudgementFrames(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_judgement");
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::HeadlessDriver& driver = *session.driver;
  const std::filesystem::path& directory = session.directory;
  driver.wait(1.5);  // the page slides in and the attempt opens

  std::vector<double> idle, judging;
  for (auto _ : state) {
    idle.clear();
    judging.clear();
    for (int frame = 0; frame < 60; ++frame) idle.push_back(stepMilliseconds());
    Detail* page = runningPage();
    for (const chardata_test::Line& line : chardata_test::centreLines().at(1)) {
      touch(&engine::Director::touchBegan, page->geometry().gridPoint(line.front().x, line.front().y));
      for (engine::Vec2 q : line) touch(&engine::Director::touchMoved, page->geometry().gridPoint(q.x, q.y));
      touch(&engine::Director::touchEnded, page->geometry().gridPoint(line.back().x, line.back().y));
    }
    // From the end of the last stroke to well past the digits.
    for (int frame = 0; frame < 100; ++frame) judging.push_back(stepMilliseconds());
    engine::PendingWrites::instance().waitForAll();
    page->retry();
    driver.wait(1.6);
  }
  std::sort(idle.begin(), idle.end());
  state.counters["idle_median_ms"] = idle[idle.size() / 2];
  state.counters["idle_longest_ms"] = idle.back();
  state.counters["judging_longest_ms"] = *std::max_element(judging.begin(), judging.end());
  state.counters["judging_over_idle_ms"] = state.counters["judging_longest_ms"] - idle[idle.size() / 2];
  // The frame after the last stroke reads the attempt picture back; the rest of the first 1.3 s turn the
  // full-size stamp.
  state.counters["picture_frame_ms"] = judging.front();
  std::vector<double> judged(judging.begin() + 80, judging.end());
  std::sort(judged.begin(), judged.end());
  state.counters["judged_median_ms"] = judged[judged.size() / 2];

  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_JudgementFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
