// Building the practice page of a character with 0, 20, 200, 1,000 and 5,000
// stored attempts at 1080 × 1920: the time to make the page, the longest frame while
// the strip's ink is read, and the heap and resident memory the page holds
// once the strip has settled (frames 60 a second, as in play); and the cost of
// one thumbnail's ink. The second argument stores each attempt's touches too,
// which the page must not read.
//
//   bench_practice_page_build --benchmark_filter='PracticePageBuild/200/0/'  (likewise /0/0/, /20/0/,
//   /200/1/, /1000/0/, /5000/0/)
#include <benchmark/benchmark.h>

#include "bench/support/paced_frames.h"
#include "bench/support/resident_memory.h"
#include "bench/support/stored_attempts.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/render/png_codec.h"
#include "engine/store/key_value_store.h"
#include "practice/archive_layer.h"
#include "practice/stroke_record.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlayer = 1;
constexpr int kCharacter = 12;
// Long enough for the page to slide in and every thumbnail in view to get its ink.
constexpr int kSettleFrames = 90;

double heapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

// The touches of one attempt of three strokes of 40 points at a finger's pace, as stored.
std::string attemptTouches() {
  TimedStrokes strokes;
  for (int i = 0; i < 3; ++i) {
    TimedStroke& stroke = strokes.emplace_back();
    for (int k = 0; k < 40; ++k)
      stroke.push_back(
          {100.0f + 5 * k, 120.0f + 90 * i + (k % 7), static_cast<std::int32_t>(1000 * i + 17 * k)});
  }
  return stroke_record::encode(strokes);
}

struct Stage {
  explicit Stage(int attempts, bool touches = false) {
    directory = std::filesystem::temp_directory_path() / ("bench_page_build_" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
    files.clearSearchPaths();
    addGameSearchPaths();
    files.setWritableDirectory(directory.string());
    engine::KeyValueStore::closeShared();
    engine::Audio::instance().setSilent(true);
    engine::View* view = engine::View::createInMemory("bench", 1080, 1920);
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director.setView(view);
    director.setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
    director.setFrameInterval(1.0 / 60);

    SaveData::saveInt(save_keys::player(), kPlayer);
    SaveData::saveInt(save_keys::character(), kCharacter);
    storeAttempts(directory, kPlayer, kCharacter, attempts, touches ? attemptTouches() : std::string());
    // The scene that was running before the page, so the page comes in by a replacement.
    director.runWithScene(engine::Scene::create());
    director.step();
  }
  ~Stage() {
    director.end();
    engine::ImageCache::instance().clear();
    director.setView(nullptr);
    engine::KeyValueStore::closeShared();
    std::filesystem::remove_all(directory);
  }

  engine::Director& director = engine::Director::instance();
  std::filesystem::path directory;
};

void BM_PracticePageBuild(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)), state.range(1) != 0);
  double heapGrowth = 0, residentGrowth = 0, longestFrame = 0;
  for (auto _ : state) {
    const double heapBefore = heapMegabytes(), residentBefore = residentMegabytes();
    const Clock::time_point start = Clock::now();
    engine::Scene* page = createPracticeScene();
    benchmark::DoNotOptimize(page);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

    stage.director.replaceScene(page);
    PacedFrames frames;
    for (int frame = 0; frame < kSettleFrames; ++frame) longestFrame = std::max(longestFrame, frames.step());
    heapGrowth = std::max(heapGrowth, heapMegabytes() - heapBefore);
    // Freed memory stays resident and is reused by later rounds: only the first round's growth says
    // something, and only in a process of its own (run one argument per process, with a filter).
    if (residentGrowth == 0) residentGrowth = residentMegabytes() - residentBefore;
    // Leave the page so the next round builds it from nothing again.
    stage.director.replaceScene(engine::Scene::create());
    stage.director.step();
    stage.director.step();
  }
  state.counters["heap_growth_MB"] = heapGrowth;
  state.counters["rss_growth_MB"] = residentGrowth;
  state.counters["longest_frame_ms"] = longestFrame;
}

// One stored picture read and shrunk to the size its thumbnail is shown at:
// the worker's share of one thumbnail's ink (the frame loop only makes the
// small texture).
void BM_ThumbnailInk(benchmark::State& state) {
  Stage stage(1);
  const float pixelsPerPoint = 1080.0f / stage.director.visibleSize().width;
  const std::shared_ptr<const PracticeSession> session = PracticeSession::fromStore();
  const PageGeometry geometry = PageGeometry::current();
  for (auto _ : state) {
    ArchiveLayer* thumbnail = ArchiveLayer::create(session, geometry);
    thumbnail->make(1);
    thumbnail->showInk(pixelsPerPoint);
    benchmark::DoNotOptimize(thumbnail->showInk(pixelsPerPoint));
    engine::ReleasePool::drain();
  }
}
BENCHMARK(BM_ThumbnailInk)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PracticePageBuild)
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
