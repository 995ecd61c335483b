// Saving a 1040 × 1040 render target while the frame loop keeps running: the
// longest main-thread frame from the save call until the file is written.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/pending_writes.h"
#include "engine/render/renderer.h"
#include "engine/sprite/render_target.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stage {
  explicit Stage(bool shown) {
    directory =
        std::filesystem::temp_directory_path() / ("bench_render_target_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    engine::Files::instance().setWritableDirectory(directory.string());
    engine::View* view = engine::View::createInMemory("bench", 640, 960);
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director.setView(view);
    director.setContentScaleFactor(2);
    engine::Scene* scene = engine::Scene::create();
    target = engine::RenderTarget::create({520, 520});  // 1040 × 1040 pixels
    target->setPosition(160, 240);
    target->setVisible(shown);
    scene->addChild(target);
    director.runWithScene(scene);
    // Ink over the whole picture, so the encoder has real work.
    engine::Sprite* stroke = engine::Sprite::create();
    stroke->setTextureRect({{0, 0}, {6, 6}});
    stroke->setColor({20, 20, 20});
    target->clear({255, 255, 255, 0});
    target->begin();
    for (int i = 0; i < 4000; ++i) {
      stroke->setPosition(static_cast<float>((i * 37) % 520), static_cast<float>((i * 91) % 520));
      target->drawNode(stroke);
    }
    target->end();
    director.step();
  }
  ~Stage() {
    director.end();
    director.setView(nullptr);
    std::filesystem::remove_all(directory);
  }

  engine::Director& director = engine::Director::instance();
  engine::RenderTarget* target = nullptr;
  std::filesystem::path directory;
};

double frameMilliseconds(engine::Director& director) {
  const auto start = Clock::now();
  director.step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_FramesWhileSavingRenderTarget(benchmark::State& state) {
  // Argument 1: the target is on screen (each frame also draws it, scaled
  // down in software); 0: hidden, so a frame's time is mostly the save's.
  Stage stage(state.range(0) != 0);
  double longest = 0, longestIdle = 0, total = 0, readBack = 0, longestReadBack = 0;
  long frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) longestIdle = std::max(longestIdle, frameMilliseconds(stage.director));
    stage.target->saveToFile("paper.png");
    // The frame that reads the pixels back, then frames until the file is there.
    const double first = frameMilliseconds(stage.director);
    readBack += first;
    longestReadBack = std::max(longestReadBack, first);
    longest = std::max(longest, first);
    total += first;
    ++frames;
    while (engine::PendingWrites::instance().isPending(engine::Files::instance().writableDirectory() +
                                                       "paper.png")) {
      const double ms = frameMilliseconds(stage.director);
      longest = std::max(longest, ms);
      total += ms;
      ++frames;
    }
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_idle_frame_ms"] = longestIdle;
  state.counters["longest_read_back_frame_ms"] = longestReadBack;
  state.counters["mean_read_back_frame_ms"] = readBack / static_cast<double>(state.iterations());
  state.counters["mean_frame_ms"] = total / static_cast<double>(frames);
  state.counters["frames_per_save"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramesWhileSavingRenderTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
