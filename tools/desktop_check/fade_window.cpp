// Opens the game's window on whatever display there is, shows a bright scene
// with a coloured mark in each corner, starts a one-second fade to a second
// scene and holds the frame loop a quarter of the way in, when the overlay is
// half dark. What the window then shows is what a player sees mid-fade in a
// window scaled to fit the desktop.

#include <cstdio>

#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/runner/desktop_runner.h"

namespace {

engine::Scene* markedScene(engine::Color4 background) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::ColorLayer::create(background));
  const engine::Color4 marks[] = {
      {220, 40, 40, 255}, {40, 160, 60, 255}, {40, 80, 220, 255}, {230, 180, 20, 255}};
  const engine::Vec2 corners[] = {{0, 0}, {260, 0}, {0, 420}, {260, 420}};
  for (int i = 0; i < 4; ++i) {
    auto* mark = engine::ColorLayer::create(marks[i], {60, 60});
    mark->setPosition(corners[i]);
    scene->addChild(mark);
  }
  return scene;
}

class FadeWindow : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    director.view()->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    engine::Scene* first = markedScene({245, 240, 225, 255});
    director.runWithScene(first);
    first->scheduleOnce(
        [](float) {
          engine::Director& director = engine::Director::instance();
          director.replaceScene(markedScene({245, 240, 225, 255}), 1.0f);
          director.runningScene()->scheduleOnce(
              [](float) {
                std::printf("fade held at darkness %d of 255\n", engine::Director::instance().fadeAlpha());
                std::fflush(stdout);
                engine::Director::instance().stopAnimation();
              },
              0.25f, "hold");
        },
        0.5f, "fade");
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace

int main() {
  FadeWindow application;
  return engine::runInWindow(application, {"Tenarai fade check", 540, 960});
}
