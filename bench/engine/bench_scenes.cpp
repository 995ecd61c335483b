/*
 * Prepares what the drawing benchmarks measure, all of it held by the shared director. A renderer
 * from makeRenderer() goes into a view through useRenderer(), a run function then builds a scene
 * and starts it, and tearDown() drops everything. The view must be fitted before a scene is built,
 * because positions and scales are computed once from the visible rectangle.
 */
#include "bench_scenes.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"

namespace bench {

namespace {

engine::Director& director() { return engine::Director::instance(); }

// The background stretched to cover the visible area, as the screens show theirs.
engine::Sprite* background() {
  engine::Sprite* sprite = engine::Sprite::create("back1.png");
  const engine::Size visible = director().visibleSize();
  const engine::Vec2 origin = director().visibleOrigin();
  const engine::Size size = sprite->contentSize();
  // The larger ratio covers both sides: a 320 x 400 picture on 320 x 480 is scaled by 1.2 and
  // overflows sideways.
  sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
  sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  return sprite;
}

// Four cells in each of groups 0 and 2 are empty, which leaves 142 of the 150.
bool isEmptyCell(int group, int row, int vowel) {
  return group != 1 && (row == 7 || row == 9) && (vowel == 1 || vowel == 3);
}

}  // namespace

std::unique_ptr<engine::Renderer> makeRenderer(Drawing drawing, int width, int height) {
  switch (drawing) {
    case Drawing::SdlSoftware:
      return engine::Renderer::createInMemoryWithSdl(width, height);
    case Drawing::OwnOneThread:
      return engine::Renderer::createInMemory(width, height, 1);
    case Drawing::OwnPool:
      break;
  }
  // No thread count is passed here, so the renderer settles it; nameOf() therefore asks the
  // renderer for the number.
  return engine::Renderer::createInMemory(width, height);
}

std::string nameOf(Drawing drawing, const engine::Renderer& renderer) {
  const std::string size = std::to_string(renderer.width()) + "x" + std::to_string(renderer.height());
  if (drawing == Drawing::SdlSoftware) return size + " SDL software";
  return size + " own, " + std::to_string(renderer.threads()) + " thread(s)";
}

void useRenderer(std::unique_ptr<engine::Renderer> renderer) {
  director().setView(engine::View::createWithRenderer("bench", std::move(renderer)));
  fitLikeTheGame();
}

void fitLikeTheGame() {
  engine::View* view = director().view();
  view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
  // Read after the design resolution is set, since that decides the visible width. A width of 240
  // gives 2 / 0.75, about 2.67.
  director().setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
  engine::Files::instance().setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets/images");
}

void runMenuLikeScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(background(), 0);
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer, 1);
  const engine::Size visible = director().visibleSize();
  const engine::Vec2 origin = director().visibleOrigin();
  const float s = visible.width / 320;
  const float startX = origin.x + visible.width / 2 + 135 * s;
  engine::Vec2 cursor{startX, 650 * s};
  // Undoes part of the cursor's drop of 220 per group, so group 2 stands at 430 and group 1 below
  // it at 210 (times s).
  const float groupShift[3] = {0, -220 * s, 220 * s};
  for (int group = 0; group < 3; ++group) {
    for (int row = 0; row < 10; ++row) {
      for (int vowel = 0; vowel < 5; ++vowel) {
        if (isEmptyCell(group, row, vowel)) continue;
        // Numbers follow the cell's place, so empty cells leave gaps: in group 0, row 7, vowel 0
        // is 36 and vowel 2 is 38.
        const int number = vowel + 1 + 5 * row + 50 * group;
        const engine::Vec2 cell{cursor.x, cursor.y - 35 * s * vowel - origin.y + groupShift[group]};
        engine::Sprite* picture = engine::Sprite::create("character/ca" + std::to_string(number) + ".png");
        engine::Sprite* button = engine::Sprite::create("square.png");
        // Fitted to its cell as the menu fits it: 0.8 of the cell for ink that fills 0.9 of the picture.
        const float side = picture->contentSize().width;
        // For a button 30 wide and a picture 100 wide this is 24 / 90, so the 90 of ink becomes
        // 24. A picture without width takes 0.5 and avoids the division.
        picture->setScale(side > 0 ? 0.8f * button->contentSize().width / (0.9f * side) : 0.5f);
        picture->setPosition(cell);
        layer->addChild(picture, 10);
        button->setPosition(cell);
        layer->addChild(button, 1);
        engine::Sprite* stamp = engine::Sprite::create("stamp/stamp" + std::to_string(number % 3 + 1) + "_" +
                                                       std::to_string(number % 3 + 1) + ".png");
        stamp->setPosition(cell);
        layer->addChild(stamp, 10);
      }
      // Each row is a column on screen, stepping left even where cells were skipped.
      cursor.x -= 30 * s;
    }
    cursor = {startX, cursor.y - 220 * s};
  }
  director().runWithScene(scene);
}

void runBackgroundScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(background());
  director().runWithScene(scene);
}

void tearDown() {
  director().end();
  engine::ImageCache::instance().clear();
  // The director has no view after this, so one must be set before fitting or building a scene
  // again.
  director().setView(nullptr);
}

}  // namespace bench
