// Resident memory while paging through every character's practice page at
// 1080x1920 on the software renderer: each page is a new scene with the
// pictures a practice page shows, replacing the one before.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench/support/resident_memory.h"

#include <cstdio>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"

namespace {

// Numbers run from 1 to 150 with these eight gaps, so one pass shows 142 pages.
bool isCharacter(int number) {
  for (int empty : {37, 39, 47, 49, 137, 139, 147, 149})
    if (number == empty) return false;
  return true;
}

engine::Scene* practicePage(int character) {
  engine::Scene* scene = engine::Scene::create();
  const std::string own[] = {"character/ca" + std::to_string(character) + "_l.png",
                             "guide/guide_ca" + std::to_string(character) + ".png"};
  // These 13 names recur on each page, so only the two in own bring new pictures from one page to
  // the next.
  const char* shared[] = {"back1.png",     "back2.png",     "frame.png",    "black.png",     "btn_left.png",
                          "btn_right.png", "backBtn.png",   "guideBtn.png", "saikaiBtn.png", "trash.png",
                          "miss.png",      "incollect.png", "timeOver.png"};
  float x = 20;
  for (const char* name : shared) {
    auto* sprite = engine::Sprite::create(name);
    sprite->setPosition(x, 240);
    scene->addChild(sprite);
    x += 20;
  }
  for (const std::string& name : own) {
    auto* sprite = engine::Sprite::create(name);
    sprite->setPosition(160, 260);
    scene->addChild(sprite);
  }
  return scene;
}

void BM_PagingThroughEveryCharacter(benchmark::State& state) {
  engine::Director& director = engine::Director::instance();
  engine::View* view = engine::View::createInMemory("bench", 1080, 1920);
  view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
  director.setView(view);
  // The factor follows from the view's visible width, so the design resolution has to be set
  // first; 270 visible points give about 2.37.
  director.setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
  // Lets a name such as character/ca1_l.png be found under images inside the asset root.
  files.addSearchPath("images");

  double firstPage = 0, lastPage = 0, peak = 0;
  int pages = 0;
  for (auto _ : state) {
    for (int character = 1; character <= 150; ++character) {
      if (!isCharacter(character)) continue;
      director.replaceScene(practicePage(character));
      director.step();
      director.step();
      // The reading waits for two steps after the replacement, so it covers a page that has been
      // through whole frames and not merely been built.
      const double resident = residentMegabytes();
      // Only the very first page sets the baseline. Readings of 80, 95 and 90 would give a first
      // of 80, a last of 90, a peak of 95 and a growth of 10; growth turns negative if memory ends
      // below the start.
      if (pages++ == 0) firstPage = resident;
      lastPage = resident;
      if (resident > peak) peak = resident;
    }
  }
  state.counters["pages"] = pages;
  state.counters["first_page_MB"] = firstPage;
  state.counters["last_page_MB"] = lastPage;
  state.counters["peak_MB"] = peak;
  state.counters["growth_MB"] = lastPage - firstPage;
  director.end();
  engine::ImageCache::instance().clear();
  director.setView(nullptr);
}
// One iteration is one full pass. With two, pages would count 284 and last_page_MB would come from
// the second pass, when each picture had been loaded before.
BENCHMARK(BM_PagingThroughEveryCharacter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
