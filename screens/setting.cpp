#include "screens/setting.h"
#include "app/records.h"

#include <cstdio>
#include <exception>

#include "app/localized_string.h"
#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "app/screen_fit.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/text/label.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
// Texts are set at twice their size and shown at half, to stay sharp.
constexpr float kTextScale = 0.5f;
constexpr int kSecondPlayerShown = 2;

engine::Label* whiteText(const std::string& text, float fontSize, engine::HAlign alignment) {
  engine::Label* label = engine::Label::createWithFontFile(text, kFont, fontSize, {}, alignment);
  label->setColor({255, 255, 255});
  label->setScale(kTextScale);
  return label;
}

}  // namespace

engine::Scene* createSettingsScene() { return Setting::createScene(); }

engine::Scene* Setting::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (Setting* layer = Setting::create()) scene->addChild(layer);
  return scene;
}

bool Setting::init() {
  if (!engine::Layer::init()) return false;
  const ScreenFit screen = ScreenFit::current();
  screenScale = SaveData::loadFloat(save_keys::screenScale());
  fixRate = screen.fixRate;

  // The whole window: a band left black at the top would cut through the
  // title and the back button, which stand at its edge.
  addChild(engine::ColorLayer::create({255, 255, 255, 128}, engine::Director::instance().designSize()), 30);

  // Rows hang from the visible top, which is the visible height only on screens
  // that show the full design height.
  const float ox = screen.visibleOrigin.x, vh = screen.visibleOrigin.y + screen.visibleSize.height;
  auto x = [](float value) { return static_cast<int>(value); };
  makeText(x(ox + screen.visibleSize.width / 2), x(vh - 45 * screenScale), "設定", 44 * fixRate, 1);
  makeText(x(ox + 15 * fixRate), x(vh - 100 * screenScale), "基本設定", 30 * fixRate, 0);
  makeResetBtn(x(ox + 15 * fixRate), x(vh - 150 * screenScale), "プレイヤー1のスコアのリセット", 26 * fixRate,
               1);
  makeResetBtn(x(ox + 15 * fixRate), x(vh - 200 * screenScale), "プレイヤー2のスコアのリセット", 26 * fixRate,
               2);
  makeBackBtn(x(ox + 15 * fixRate), x(vh - 40 * screenScale), "戻る", 32 * fixRate, 100);

  engine::KeyListener* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::Key key) { onKeyReleased(key); };
  engine::Director::instance().events().addKeyListener(keys, this);
  return true;
}

void Setting::makeText(int x, int y, const std::string& text, float fontSize, int mode) {
  const bool centred = mode == 1;
  engine::Label* label = whiteText(text, fontSize, centred ? engine::HAlign::Center : engine::HAlign::Left);
  label->setAnchorPoint({centred ? 0.5f : 0.0f, 0.5f});
  label->setPosition(static_cast<float>(x), static_cast<float>(y));
  addChild(label, 1);
}

engine::MenuItemLabel* Setting::makeButton(int x, int y, const std::string& text, float fontSize, int tag) {
  engine::MenuItemLabel* button =
      engine::MenuItemLabel::create(whiteText(text, fontSize, engine::HAlign::Center));
  // The item is as large as its label is drawn, so its taps match what shows.
  button->setContentSize(
      {button->contentSize().width * kTextScale, button->contentSize().height * kTextScale});
  button->setAnchorPoint({0, 0.5f});
  button->setPosition(static_cast<float>(x), static_cast<float>(y));
  button->setTag(tag);
  engine::Menu* menu = engine::Menu::create({button});
  menu->setPosition(0, 0);
  addChild(menu, 1, tag);
  return button;
}

void Setting::makeBackBtn(int x, int y, const std::string& text, float fontSize, int tag) {
  makeButton(x, y, text, fontSize, tag)->setCallback([this](engine::MenuItem* item) { back(item); });
}

void Setting::makeResetBtn(int x, int y, const std::string& text, float fontSize, int tag) {
  makeButton(x, y, text, fontSize, tag)->setCallback([this](engine::MenuItem* item) { reset(item); });
}

void Setting::reset(engine::MenuItem* sender) {
  ModalLayer* dialog = ModalLayer::create();
  dialog->setDelegate(this);
  addChild(dialog, 1000);
  selectedPlayer = sender->tag();
  const std::string language = LocalizedString("language", "");
  const char* question = language.find("ja") != std::string::npos ? "プレイヤー%dの記録を消しますか？"
                                                                  : "Do you want to delete player%d records?";
  char message[128];
  std::snprintf(message, sizeof message, question, selectedPlayer);
  dialog->open(message);
}

void Setting::result() {
  const int player = selectedPlayer == kSecondPlayerShown ? kSecondPlayer : selectedPlayer;
  try {
    lastResetDone = eraseRecords(player);
  } catch (const std::exception& failure) {
    engine::log("settings: erasing the records of player %d stopped: %s", player, failure.what());
  }
}

void Setting::back(engine::MenuItem*) {
  NativeLauncher::showAd(true);
  engine::Audio::instance().playEffect("click.mp3", 1.0f, 0.0f, 1.0f);
  engine::Director::instance().replaceScene(createTitleScene(), kSceneFadeSeconds);
}

ModalLayer* Setting::openQuestion() const {
  for (engine::Node* child : children())
    if (auto* dialog = dynamic_cast<ModalLayer*>(child)) return dialog;
  return nullptr;
}

void Setting::onKeyReleased(engine::Key key) {
  if (key != engine::Key::Back) return;
  if (ModalLayer* dialog = openQuestion()) {
    dialog->menuCloseCallback(nullptr);
    return;
  }
  back(nullptr);
}
