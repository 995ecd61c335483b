// The character menu at 1080x1920 on the software renderer: building its scene
// with the picture cache empty and full, and one frame (update and draw) while
// a finger scrolls the list.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/store/key_value_store.h"

namespace {

// A 1080x1920 screen, the game's assets and an empty store of its own.
class MenuBench {
 public:
  MenuBench()
      : store_(std::filesystem::temp_directory_path() / ("menu_bench_" + std::to_string(::getpid()))) {
    engine::setLogSink([](const std::string&) {});
    engine::View* view = engine::View::createInMemory("bench", 1080, 1920);
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    director().setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
    files.clearSearchPaths();
    addGameSearchPaths();
    files.setWritableDirectory(store_.string());
    engine::KeyValueStore::closeShared();
    engine::Audio::instance().setSilent(true);
  }
  ~MenuBench() {
    director().end();
    engine::ImageCache::instance().clear();
    director().setView(nullptr);
    engine::KeyValueStore::closeShared();
    std::filesystem::remove_all(store_);
    engine::setLogSink({});
  }
  static engine::Director& director() { return engine::Director::instance(); }
  static engine::Vec2 pixel(engine::Vec2 design) { return director().view()->designToPixels().apply(design); }

 private:
  std::filesystem::path store_;
};

void BM_MenuBuild(benchmark::State& state) {
  MenuBench bench;
  const bool cold = state.range(0) == 0;
  createMenuScene();  // fills the picture cache for the warm case
  engine::ReleasePool::drain();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      engine::ImageCache::instance().clear();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(createMenuScene());
    state.PauseTiming();
    engine::ReleasePool::drain();
    state.ResumeTiming();
  }
  state.SetLabel(cold ? "cold picture cache" : "warm picture cache");
}
BENCHMARK(BM_MenuBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MenuFrameWhileScrolling(benchmark::State& state) {
  MenuBench bench;
  MenuBench::director().runWithScene(createMenuScene());
  MenuBench::director().step();
  // A finger sweeps the list up and down, three points a frame.
  engine::Vec2 finger{160, 200};
  float step = 3;
  MenuBench::director().touchBegan(1, MenuBench::pixel(finger));
  for (auto _ : state) {
    if (finger.y > 400 || finger.y < 60) step = -step;
    finger.y += step;
    MenuBench::director().touchMoved(1, MenuBench::pixel(finger));
    MenuBench::director().step();
  }
  MenuBench::director().touchEnded(1, MenuBench::pixel(finger));
}
BENCHMARK(BM_MenuFrameWhileScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
