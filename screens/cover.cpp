#include "screens/cover.h"

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "app/screen_fit.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"

namespace {
constexpr float kSplashSeconds = 5.0f;
constexpr float kFadeSeconds = 0.5f;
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
  engine::Sprite* picture = engine::Sprite::create("Default.png");
  picture->setPosition(ScreenFit::current().visibleCenter);
  addChild(picture, 0);
  runAction(engine::Sequence::create(
      {engine::Delay::create(kSplashSeconds), engine::CallBack::create([this] { goStage(); })}));
  return true;
}

void Cover::goStage() { engine::Director::instance().replaceScene(createTitleScene(), kFadeSeconds); }
