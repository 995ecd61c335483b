// One frame (timers, actions and drawing) on SDL's software renderer and on
// ours, side by side: the character menu's scene at three screen sizes, 500
// turning sprites, and a full-screen opaque background alone.

#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"

namespace {

using bench::Drawing;

// Benchmark arguments are integers, so the enum travels as a long and each benchmark casts it
// back. DenseRange(kSdl, kPool) relies on the values being consecutive.
constexpr long kSdl = static_cast<long>(Drawing::SdlSoftware);
constexpr long kOne = static_cast<long>(Drawing::OwnOneThread);
constexpr long kPool = static_cast<long>(Drawing::OwnPool);

// Expects the view and the running scene to be in place. Only the steps in the loop are timed, and
// the renderer is asked for its label before tearDown() takes the view away.
void frames(benchmark::State& state, Drawing drawing) {
  const engine::Renderer* renderer = engine::Director::instance().renderer();
  state.SetLabel(bench::nameOf(drawing, *renderer));
  for (auto _ : state) engine::Director::instance().step();
  bench::tearDown();
}

void BM_MenuLikeScene(benchmark::State& state) {
  const auto drawing = static_cast<Drawing>(state.range(0));
  bench::useRenderer(
      bench::makeRenderer(drawing, static_cast<int>(state.range(1)), static_cast<int>(state.range(2))));
  bench::runMenuLikeScene();
  frames(state, drawing);
}
// Each ArgsProduct runs the three renderers at one size, nine runs in all. Real time is used
// because the default CPU time covers the main thread alone and would miss work done on the pool.
BENCHMARK(BM_MenuLikeScene)
    ->ArgsProduct({{kSdl, kOne, kPool}, {540}, {960}})
    ->ArgsProduct({{kSdl, kOne, kPool}, {640}, {960}})
    ->ArgsProduct({{kSdl, kOne, kPool}, {1080}, {1920}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FiveHundredSprites(benchmark::State& state) {
  const auto drawing = static_cast<Drawing>(state.range(0));
  bench::useRenderer(bench::makeRenderer(drawing, 1080, 1920));
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::ColorLayer::create({236, 228, 210, 255}), -1);
  for (int i = 0; i < 500; ++i) {
    auto* sprite = engine::Sprite::create("square.png");
    // Steps of 37 and 53 scatter the sprites over the design area identically on each run: sprite
    // 10 sits at (50, 50).
    sprite->setPosition(static_cast<float>((i * 37) % 320), static_cast<float>((i * 53) % 480));
    sprite->setRotation(static_cast<float>(i % 4) * 30);
    // The long duration spreads the turn over many frames, so the sprites don't reach their final
    // angle at once.
    sprite->runAction(engine::RotateTo::create(1000, 360));
    scene->addChild(sprite, i % 7);
  }
  engine::Director::instance().runWithScene(scene);
  frames(state, drawing);
}
BENCHMARK(BM_FiveHundredSprites)->DenseRange(kSdl, kPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpaqueBackground(benchmark::State& state) {
  const auto drawing = static_cast<Drawing>(state.range(0));
  bench::useRenderer(bench::makeRenderer(drawing, 1080, 1920));
  bench::runBackgroundScene();
  frames(state, drawing);
}
BENCHMARK(BM_OpaqueBackground)->DenseRange(kSdl, kPool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
