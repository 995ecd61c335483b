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
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"

namespace {

constexpr int kCharacters = 142;

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Detail* runningPage() {
  for (engine::Node* child : engine::Director::instance().runningScene()->children())
    if (auto* page = dynamic_cast<Detail*>(child)) return page;
  return nullptr;
}

void BM_TurningThroughEveryPage(benchmark::State& state) {
  const auto directory =
      std::filesystem::temp_directory_path() / ("bench_paging_" + std::to_string(::getpid()));
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  engine::Files::instance().setWritableDirectory(directory.string());
  engine::KeyValueStore::closeShared();
  openPracticeFirst(1, 1);
  SaveData::saveFloat(save_keys::screenScale(), 1);
  nativeApplicationInit();
  engine::HeadlessDriver driver(1080, 1920);
  if (!driver.launch(*gameApp())) {
    state.SkipWithError("the game did not start");
    return;
  }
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
