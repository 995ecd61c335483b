#include "screens/setting.h"
#include "app/records.h"

#include <exception>

#include "app/localized_string.h"
#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "app/screen_fit.h"
#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/text/label.h"
#include "screens/brush_bar.h"
#include "screens/full_screen_picture.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
// Texts are set at twice their size and shown at half, to stay sharp.
constexpr float kTextScale = 0.5f;
constexpr int kSecondPlayerShown = 2;
// Brush ink on the paper, and the teacher's red for what a reset did.
constexpr engine::Color3 kInk{46, 38, 34};
constexpr engine::Color3 kTeachersRed{178, 34, 34};
constexpr int kNoticeTag = 300;
constexpr float kNoticeSeconds = 3.0f;

engine::Label* inkText(const std::string& text, float fontSize, engine::HAlign alignment) {
  engine::Label* label = engine::Label::createWithFontFile(text, kFont, fontSize, {}, alignment);
  label->setColor(kInk);
  label->setScale(kTextScale);
  return label;
}

// A text of the strings files with its "%d" replaced by the number: the
// pattern is read from a file, so it never reaches a formatting call.
std::string withNumber(const char* key, const char* fallback, int number) {
  std::string text = LocalizedString(key, fallback);
  if (const std::size_t at = text.find("%d"); at != std::string::npos)
    text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace

engine::Scene* createSettingsScene() { return Setting::createScene(); }

engine::Scene* Setting::createScene() {
  engine::Scene* scene = engine::Scene::create();
  // If the layer cannot be made, the caller still gets a scene, only an empty one.
  if (Setting* layer = Setting::create()) scene->addChild(layer);
  return scene;
}

bool Setting::init() {
  if (!engine::Layer::init()) return false;
  const ScreenFit screen = ScreenFit::current();
  screenScale = SaveData::loadFloat(save_keys::screenScale());
  fixRate = screen.fixRate;

  // The plain paper of the other screens; it holds no drawing to keep in sight.
  addFullScreenPicture(*this, "back1.png", {0, 0}, screen, 0);

  // Rows hang from the visible top, which is the visible height only on screens
  // that show the full design height.
  const float ox = screen.visibleOrigin.x, vh = screen.visibleOrigin.y + screen.visibleSize.height;
  auto x = [](float value) { return static_cast<int>(value); };
  makeText(x(ox + screen.visibleSize.width / 2), x(vh - 45 * screenScale),
           LocalizedString("settings", "Settings"), 44 * fixRate, 1);
  // Under the title a stroke of the teacher's red, as under the game's name.
  const float strokeLength = 120 * fixRate;
  engine::Node* stroke = makeBrushBar(strokeLength, 3 * fixRate, kTeachersRed);
  stroke->setPosition(ox + (screen.visibleSize.width - strokeLength) / 2,
                      vh - 45 * screenScale - 16 * fixRate);
  addChild(stroke, 1);
  makeText(x(ox + 15 * fixRate), x(vh - 100 * screenScale), LocalizedString("settings_general", "General"),
           30 * fixRate, 0);
  makeResetBtn(x(ox + 15 * fixRate), x(vh - 150 * screenScale),
               LocalizedString("reset_player1", "Reset player 1's scores"), 26 * fixRate, 1);
  makeResetBtn(x(ox + 15 * fixRate), x(vh - 200 * screenScale),
               LocalizedString("reset_player2", "Reset player 2's scores"), 26 * fixRate, 2);
  makeBackBtn(x(ox + 15 * fixRate), x(vh - 40 * screenScale), LocalizedString("back", "Back"), 32 * fixRate,
              100);
  noticePosition = {static_cast<float>(x(ox + 15 * fixRate)), static_cast<float>(x(vh - 250 * screenScale))};

  engine::KeyListener* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::Key key) { onKeyReleased(key); };
  engine::Director::instance().events().addKeyListener(keys, this);
  return true;
}

void Setting::makeText(int x, int y, const std::string& text, float fontSize, int mode) {
  const bool centred = mode == 1;
  engine::Label* label = inkText(text, fontSize, centred ? engine::HAlign::Center : engine::HAlign::Left);
  label->setAnchorPoint({centred ? 0.5f : 0.0f, 0.5f});
  label->setPosition(static_cast<float>(x), static_cast<float>(y));
  addChild(label, 1);
}

engine::MenuItemLabel* Setting::makeButton(int x, int y, const std::string& text, float fontSize, int tag) {
  engine::MenuItemLabel* button =
      engine::MenuItemLabel::create(inkText(text, fontSize, engine::HAlign::Center));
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
  dialog->open(withNumber("reset_question", "Do you want to delete player%d records?", selectedPlayer));
}

void Setting::showNotice(const std::string& text) {
  removeChildByTag(kNoticeTag);
  engine::Label* notice = inkText(text, 26 * fixRate, engine::HAlign::Left);
  notice->setColor(kTeachersRed);
  notice->setAnchorPoint({0, 0.5f});
  notice->setPosition(noticePosition);
  addChild(notice, 1, kNoticeTag);
  // By tag, not by pointer: a later notice may have taken its place by then.
  runAction(engine::Sequence::create(
      {engine::Delay::create(kNoticeSeconds), engine::CallBack::create([this, notice] {
         if (childByTag(kNoticeTag) == notice) removeChildByTag(kNoticeTag);
       })}));
}

void Setting::result() {
  const int player = selectedPlayer == kSecondPlayerShown ? kSecondPlayer : selectedPlayer;
  try {
    lastResetDone = eraseRecords(player);
    showNotice(withNumber("reset_done", "Player %d's records were deleted.", selectedPlayer));
  } catch (const std::exception& failure) {
    engine::log("settings: erasing the records of player %d stopped: %s", player, failure.what());
  }
}

void Setting::back(engine::MenuItem*) {
  NativeLauncher::showAd(true);
  engine::Audio::instance().playEffect("click.mp3", 1.0f, 0.0f, 1.0f);
  engine::Director::instance().replaceScene(createTitleScene(), kSceneFadeSeconds);
}

// Finds the question among the direct children. A closed dialog has removed itself from them, so
// null means none is open.
ModalLayer* Setting::openQuestion() const {
  for (engine::Node* child : children())
    if (auto* dialog = dynamic_cast<ModalLayer*>(child)) return dialog;
  return nullptr;
}

void Setting::onKeyReleased(engine::Key key) {
  if (key != engine::Key::Back) return;
  if (ModalLayer* dialog = openQuestion()) {
    // Takes the same path as the no button: the delegate is not called and nothing is erased. The
    // return keeps the same key press from also leaving the screen.
    dialog->menuCloseCallback(nullptr);
    return;
  }
  back(nullptr);
}
