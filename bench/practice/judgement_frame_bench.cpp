// The frames of a judgement on the software renderer at 1080 × 1920: the
// judgement itself, the stamp, the particles, the new thumbnail, the digits
// and the saving of the attempt picture, against the page's idle frames.
// Frames run 60 a second, as in play. Figures are the worst over all rounds,
// the page's first attempt included.
//
//   bench_practice_judgement            (judging_over_idle_ms is the figure to watch)
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "bench/support/open_practice.h"
#include "bench/support/paced_frames.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/pending_writes.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"
#include "tests/chardata/character_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// Processor time this thread has used.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Touches in design points, as the driver's pixels.
void touch(void (engine::Director::*event)(int, engine::Vec2), engine::Vec2 design) {
  engine::Director& director = engine::Director::instance();
  (director.*event)(0, director.view()->designToPixels().apply(design));
}

// Times a touch handler, as the first judging frame's share: the last finger lifted judges the attempt.
double touchMilliseconds(void (engine::Director::*event)(int, engine::Vec2), engine::Vec2 design) {
  const Clock::time_point start = Clock::now();
  touch(event, design);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_JudgementFrames(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_judgement");
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::HeadlessDriver& driver = *session.driver;
  const std::filesystem::path& directory = session.directory;
  driver.wait(1.5);  // the page slides in and, on this first visit, the model plays
  runningPage()->modelPlayer()->skipToEnd();

  // Over every round: the first attempt on a page pays for what later ones reuse.
  PacedFrames frames;
  std::vector<double> idle;
  double judgingLongest = 0, pictureFrame = 0, judgeCall = 0;
  long longestAt = 0;
  std::vector<double> judged;
  for (auto _ : state) {
    std::vector<double> judging;
    for (int frame = 0; frame < 60; ++frame) idle.push_back(frames.step());
    Detail* page = runningPage();
    const auto& lines = chardata_test::centreLines().at(1);
    double lifted = 0;
    for (const chardata_test::Line& line : lines) {
      touch(&engine::Director::touchBegan, page->geometry().gridPoint(line.front().x, line.front().y));
      for (engine::Vec2 q : line) touch(&engine::Director::touchMoved, page->geometry().gridPoint(q.x, q.y));
      lifted = touchMilliseconds(&engine::Director::touchEnded,
                                 page->geometry().gridPoint(line.back().x, line.back().y));
    }
    // From the end of the last stroke to well past the digits; the judgement itself belongs to the first.
    for (int frame = 0; frame < 100; ++frame) judging.push_back(frames.step());
    judging.front() += lifted;
    judgeCall = std::max(judgeCall, lifted);
    pictureFrame = std::max(pictureFrame, judging.front());
    const auto longest = std::max_element(judging.begin(), judging.end());
    if (*longest > judgingLongest) longestAt = longest - judging.begin();
    judgingLongest = std::max(judgingLongest, *longest);
    if (std::getenv("BENCH_JUDGING_FRAMES"))
      for (std::size_t i = 0; i < judging.size(); ++i) std::fprintf(stderr, "%zu %.2f\n", i, judging[i]);
    judged.insert(judged.end(), judging.begin() + 80, judging.end());
    engine::PendingWrites::instance().waitForAll();
    page->retry();
    driver.wait(1.6);
  }
  std::sort(idle.begin(), idle.end());
  std::sort(judged.begin(), judged.end());
  const double idleMedian = idle[idle.size() / 2];
  state.counters["idle_median_ms"] = idleMedian;
  state.counters["idle_longest_ms"] = idle.back();
  state.counters["judging_longest_ms"] = judgingLongest;
  state.counters["judging_over_idle_ms"] = judgingLongest - idleMedian;
  // Which judging frame it was, counted from the one after the last stroke.
  state.counters["judging_longest_at"] = static_cast<double>(longestAt);
  // The frame after the last stroke, with the judgement before it, reads the attempt picture back; the rest
  // of the first 1.3 s turn the full-size stamp.
  state.counters["picture_frame_ms"] = pictureFrame;
  state.counters["judge_call_ms"] = judgeCall;
  state.counters["judged_median_ms"] = judged[judged.size() / 2];

  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_JudgementFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// The page left alone for ten seconds: how often an idle frame takes far
// longer than the usual one, and how many of those the game's own thread
// spent mostly waiting (for a drawing thread the machine had given to another
// process) rather than working.
void BM_IdleFrames(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_idle");
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  session.driver->wait(1.5);
  PacedFrames frames;
  std::vector<double> idle;
  int longWaiting = 0;
  for (auto _ : state)
    for (int frame = 0; frame < 600; ++frame) {
      const double working = threadMilliseconds();
      idle.push_back(frames.step());
      if (idle.back() > 3 && threadMilliseconds() - working < idle.back() / 2) ++longWaiting;
    }
  std::sort(idle.begin(), idle.end());
  state.counters["idle_median_ms"] = idle[idle.size() / 2];
  state.counters["idle_p99_ms"] = idle[idle.size() * 99 / 100];
  state.counters["idle_longest_ms"] = idle.back();
  state.counters["frames_over_3ms"] =
      static_cast<double>(idle.end() - std::upper_bound(idle.begin(), idle.end(), 3.0));
  state.counters["of_them_waiting"] = longWaiting;

  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(session.directory);
}
BENCHMARK(BM_IdleFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
