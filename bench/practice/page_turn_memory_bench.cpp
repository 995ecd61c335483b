// Resident memory while turning through every character on the real practice
// page at 1080 × 1920 on the software renderer: the page turns inside one
// scene, so nothing here replaces a scene between characters.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "bench/support/open_practice.h"
#include "bench/support/resident_memory.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"

namespace {

constexpr int kCharacters = 142;

void BM_TurningThroughEveryPage(benchmark::State& state) {
  OpenPractice session = openPracticeSession("bench_paging");
  if (!session.driver) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::HeadlessDriver& driver = *session.driver;
  const std::filesystem::path& directory = session.directory;
  // The page slides in, its attempt opens and a frame shows it.
  driver.wait(1.6);

  double firstPage = 0, lastPage = 0, peak = 0;
  int pages = 0;
  std::size_t cachedPictures = 0;
  for (auto _ : state) {
    Detail* page = runningPage();
    if (!page) {
      state.SkipWithError("the practice page did not open");
      break;
    }
    firstPage = residentMegabytes();
    pages = 1;
    // Every next page after the first, through the last character.
    for (int turned = 1; turned < kCharacters; ++turned) {
      page->nextMoji();
      driver.wait(1.6);
      ++pages;
      lastPage = residentMegabytes();
      peak = std::max(peak, lastPage);
    }
    cachedPictures = engine::ImageCache::instance().size();
  }
  state.counters["pages"] = pages;
  state.counters["first_page_MB"] = firstPage;
  state.counters["last_page_MB"] = lastPage;
  state.counters["peak_MB"] = peak;
  state.counters["growth_MB"] = lastPage - firstPage;
  state.counters["cached_pictures"] = static_cast<double>(cachedPictures);

  engine::Director::instance().end();
  engine::Director::instance().setView(nullptr);
  engine::ImageCache::instance().clear();
  engine::KeyValueStore::closeShared();
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_TurningThroughEveryPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
