// One frame (timers, actions and drawing) of a busy scene on the software renderer.

#include <benchmark/benchmark.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"

namespace {

void BM_FrameOfSprites(benchmark::State& state) {
  engine::Director& director = engine::Director::instance();
  engine::View* view = engine::View::createInMemory("bench", 1080, 1920);
  view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
  director.setView(view);
  director.setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
  engine::Files::instance().setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/tests/engine/fixtures");

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::ColorLayer::create({236, 228, 210, 255}), -1);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* sprite = engine::Sprite::create("marker.png");
    sprite->setPosition(static_cast<float>((i * 37) % 320), static_cast<float>((i * 53) % 480));
    sprite->setRotation(static_cast<float>(i % 4) * 30);
    sprite->runAction(engine::RotateTo::create(1000, 360));
    scene->addChild(sprite, i % 7);
  }
  director.runWithScene(scene);
  for (auto _ : state) director.step();
  state.counters["sprites"] = count;
  director.end();
  engine::ImageCache::instance().clear();
  director.setView(nullptr);
}
BENCHMARK(BM_FrameOfSprites)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
