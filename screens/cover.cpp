#include "screens/cover.h"

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "app/screen_fit.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"
#include "screens/full_screen_picture.h"

namespace {
constexpr float kSplashSeconds = 5.0f;
// The shares of the launch picture's width and height, about its centre, that
// its circle and name span, with a margin.
constexpr engine::Size kDrawing{0.8f, 0.7f};
}  // namespace

engine::Scene* createSplashScene() { return Cover::createScene(); }

engine::Scene* Cover::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (Cover* layer = Cover::create()) scene->addChild(layer);
  return scene;
}

bool Cover::init() {
  if (!engine::Layer::init()) return false;
  SaveData::saveInt(save_keys::menuVisits(), 0);
  addFullScreenPicture(*this, "Default.png", kDrawing, ScreenFit::current(), 0);
  runAction(engine::Sequence::create(
      {engine::Delay::create(kSplashSeconds), engine::CallBack::create([this] { goStage(); })}));
  return true;
}

void Cover::goStage() { engine::Director::instance().replaceScene(createTitleScene(), kSceneFadeSeconds); }
