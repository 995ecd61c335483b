// One attempt on the page of あ headless at 1080 × 1920, as a scripted session
// plays it: the strokes along the centre lines, a second and a half of frames
// (judgement, thumbnail, digits), the retry and the page coming back, with
// only the last frame of each wait drawn. Against a fresh records folder and
// one holding 5,000 attempts of the character, whose strip shows the newest 2,000.
//
//   bench_practice_attempt      (attempt_ms of /5000 over that of /0 is the figure to watch)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/support/open_practice.h"
#include "bench/support/stored_attempts.h"
#include "engine/render/pending_writes.h"
#include "tests/chardata/character_files.h"

namespace {

using Clock = std::chrono::steady_clock;

void touch(void (engine::Director::*event)(int, engine::Vec2), engine::Vec2 design) {
  engine::Director& director = engine::Director::instance();
  (director.*event)(0, director.view()->designToPixels().apply(design));
}

void BM_OneAttempt(benchmark::State& state) {
  const int stored = static_cast<int>(state.range(0));
  OpenPractice session = openPracticeSession(
      "bench_attempt", 1,
      [stored](const std::filesystem::path& directory) { storeAttempts(directory, 1, 1, stored); });
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::HeadlessDriver& driver = *session.driver;
  driver.wait(1.5);
  if (Detail* page = runningPage()) state.counters["strip_slots"] = page->archiveStrip()->thumbnailCount();
  double total = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Detail* page = runningPage();
    for (const chardata_test::Line& line : chardata_test::centreLines().at(1)) {
      touch(&engine::Director::touchBegan, page->geometry().gridPoint(line.front().x, line.front().y));
      for (engine::Vec2 q : line) touch(&engine::Director::touchMoved, page->geometry().gridPoint(q.x, q.y));
      touch(&engine::Director::touchEnded, page->geometry().gridPoint(line.back().x, line.back().y));
    }
    driver.wait(1.5);
    page->retry();
    driver.wait(1.6);
    total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  engine::PendingWrites::instance().waitForAll();
  state.counters["attempt_ms"] = total / static_cast<double>(state.iterations());

  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(session.directory);
}
BENCHMARK(BM_OneAttempt)->Arg(0)->Arg(5000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
