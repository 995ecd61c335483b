// Headless play speed (game seconds per wall second) of the character menu's
// scene at 1080x1920, drawing only the frames something reads, or every frame.

#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/runner/headless_driver.h"

namespace {

class MenuLikeApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    bench::fitLikeTheGame();
    bench::runMenuLikeScene();
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

void BM_HeadlessPlaySpeed(benchmark::State& state) {
  const bool everyFrame = state.range(0) != 0;
  MenuLikeApp app;
  engine::HeadlessDriver driver(1080, 1920);
  driver.setDrawEveryFrame(everyFrame);
  if (!driver.launch(app)) {
    state.SkipWithError("cannot launch");
    return;
  }
  constexpr double kGameSeconds = 1;
  for (auto _ : state) driver.wait(kGameSeconds);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(kGameSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(everyFrame ? "every frame drawn" : "drawing skipped when unread");
  bench::tearDown();
}
BENCHMARK(BM_HeadlessPlaySpeed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
