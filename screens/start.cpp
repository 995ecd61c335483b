#include "screens/start.h"
#include "app/character_numbers.h"
#include "app/records.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/global_shared.h"
#include "app/localized_string.h"
#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "screens/brush_bar.h"
#include "screens/full_screen_picture.h"
#include "screens/link_address.h"
#include "screens/web_view.h"

namespace {

constexpr int kHighestScore = 100;
constexpr double kBarUnitsPerPoint = 0.0176;
constexpr float kDesignHeight = 480;
// The visible height of a 3:4 screen, the squattest the game is laid out for
// (less a hair for rounding).
constexpr float kShortestUprightHeight = 320.0f * 4 / 3 - 0.01f;
constexpr const char* kFont = "Yu Mincho Demibold.ttf";
// The colours of the two player buttons' numbers: vermilion and indigo.
constexpr engine::Color3 kFirstPlayerColour{199, 55, 47};
constexpr engine::Color3 kSecondPlayerColour{47, 75, 110};
constexpr engine::Color3 kCaptionInk{87, 82, 74};
constexpr std::uint8_t kFirstAttemptsOpacity = 115;
constexpr float kBarHeight = 6;
// How far below the top of "background.png" its seal begins, as a share of the
// picture's height: the link panel stops short of it.
constexpr float kSealBelowPictureTop = 128.0f / 480.0f;
// The shares of its width and height, about the centre, that the name, the
// seal and the branch span, with a margin: they stay whole on every screen.
constexpr engine::Size kDrawing{0.83f, 0.66f};

// A stored score as the nearest of 0..100: a damaged store cannot push a total
// out of range or below zero.
int storedScore(const std::string& key) { return std::clamp(SaveData::loadInt(key), 0, kHighestScore); }

void playClick() { engine::Audio::instance().playEffect("click.mp3", 1.0f, 0.0f, 1.0f); }

}  // namespace

engine::Scene* createTitleScene() { return Start::createScene(); }

engine::Scene* Start::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (Start* layer = Start::create()) scene->addChild(layer);
  return scene;
}

engine::Size Start::scaleMeasure(engine::Size a, engine::Size b) { return ::scaleMeasure(a, b); }

void Start::checkScreenSize() {
  SaveData::saveFloat(save_keys::screenScale(), ScreenFit::current().containerScale());
}

bool Start::init() {
  if (!engine::Layer::init()) return false;
  checkScreenSize();
  storedScale = SaveData::loadFloat(save_keys::screenScale());
  SaveData::saveInt(save_keys::menuVisits(), 0);
  globalShared::goodCounter = 0;

  engine::KeyListener* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::Key key) { onKeyReleased(key); };
  engine::Director::instance().events().addKeyListener(keys, this);

  sumTotals();
  screen = ScreenFit::current();
  engine::Audio::instance().playMusic("start.mp3", false);
  menuEnabled = true;
  makeInterface();
  setStatus();
  NativeLauncher::showAd(true);
  if (SaveData::loadInt(save_keys::leftByBack()) != 0) SaveData::saveInt(save_keys::leftByBack(), 0);
  return true;
}

void Start::sumTotals() {
  player1First = player2First = player1Max = player2Max = 0;
  for (const int player : {kFirstPlayer, kSecondPlayer}) {
    int& first = player == kFirstPlayer ? player1First : player2First;
    int& best = player == kFirstPlayer ? player1Max : player2Max;
    for (int character = 1; character <= kLastCharacterNumber; ++character) {
      first += storedScore(save_keys::attemptScore(player, character, 1));
      best += storedScore(save_keys::bestScore(player, character));
    }
  }
}

bool Start::fitsUpright() const { return screen.visibleSize.height >= kShortestUprightHeight; }

engine::Vec2 Start::placeLow(int x, int y) const {
  engine::Vec2 point = fixPoint(x, y);
  if (!fitsUpright()) point.y = screen.visibleOrigin.y + static_cast<float>(y);
  return point;
}

float Start::lowScale() const {
  return fitsUpright() ? std::min(1.0f, screen.visibleSize.height / kDesignHeight) : 1.0f;
}

float Start::panelScaleAbove(const engine::Sprite& background, const engine::Sprite& panel) const {
  const float pictureHeight = background.contentSize().height * background.scaleY();
  const float sealTop = background.position().y + pictureHeight * (0.5f - kSealBelowPictureTop);
  const float margin = 2 * screen.fixRate;
  const float room = panel.position().y - sealTop - margin;
  const float height = panel.contentSize().height;
  // Only screens much wider than 2:3 (the square) are short enough for this
  // to bind; the panel then shrinks rather than hide the seal.
  return height > 0 ? room / height : std::numeric_limits<float>::max();
}

void Start::makeInterface() {
  const engine::Vec2 origin = screen.visibleOrigin;
  const engine::Size visible = screen.visibleSize;
  const float fixRate = screen.fixRate;

  engine::Sprite* background = addFullScreenPicture(*this, "background.png", kDrawing, screen, 0);

  auto select = [this](engine::MenuItem* item) { menuSelect(item); };
  engine::MenuItemImage* player1 = engine::MenuItemImage::create("startBtn1.png", "startBtn1.png", select);
  engine::MenuItemImage* player2 = engine::MenuItemImage::create("startBtn2.png", "startBtn2.png", select);
  player1->setPosition(placeLow(50, 93));
  player1->setScale(lowScale());
  player1->setTag(201);
  engine::Menu* players = engine::Menu::create({player1});
  players->setPosition(0, 0);
  addChild(players, 1, 100);
  player2->setPosition(placeLow(50, 50));
  player2->setScale(lowScale());
  // Adding with a tag gives the item that tag: the second player is 70 − 200 =
  // −130 from here on, the number every stored record of that player uses.
  players->addChild(player2, 1, 70);

  engine::MenuItemImage* settings = engine::MenuItemImage::create(
      "icon-setting.png", "icon-setting.png", [this](engine::MenuItem* item) { openSetting(item); });
  settings->setPosition(placeLow(70, 150));
  settings->setScale(lowScale());
  settings->setTag(203);
  engine::Menu* settingsMenu = engine::Menu::create({settings});
  settingsMenu->setPosition(0, 0);
  addChild(settingsMenu, 1, 70);

  engine::Sprite* panel = engine::Sprite::create("link/linkBG.png");
  panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height - 10 * fixRate);
  // On a landscape window no size clears the seal; there the panel stays at
  // half its size, its links still easy to tap.
  const float panelScale = storedScale * (visible.width == 300 ? 0.8f : 1.2f);
  panel->setScale(std::clamp(panelScaleAbove(*background, *panel), panelScale / 2, panelScale));
  panel->setAnchorPoint({0.5f, 1});
  addChild(panel, 1);

  auto link = [this](engine::MenuItem* item) { linkSelect(item); };
  engine::MenuItemImage* maker =
      engine::MenuItemImage::create("link/icon-sorvin.png", "link/icon-sorvin.png", link);
  maker->setPosition(placeLow(40, 150));
  maker->setScale(storedScale * 0.9f * lowScale());
  maker->setTag(0);
  engine::Menu* makerMenu = engine::Menu::create({maker});
  makerMenu->setPosition(0, 0);
  addChild(makerMenu, 110, 1000);

  const engine::Size panelSize = panel->contentSize();
  for (int i = 0; i < 3; ++i) {
    const std::string name = "link/icon_" + std::to_string(i + 2) + ".png";
    engine::MenuItemImage* icon = engine::MenuItemImage::create(name, name, link);
    const engine::Size iconSize = icon->contentSize();
    icon->setPosition(
        0.67f * panelSize.width + static_cast<float>(i - 1) * (iconSize.height + 0.2f * iconSize.width),
        panelSize.height / 2);
    icon->setScale(storedScale * 1.2f);
    icon->setTag(i + 2);
    engine::Menu* iconMenu = engine::Menu::create({icon});
    iconMenu->setPosition(0, 0);
    panel->addChild(iconMenu, 1);
  }
}

// Each row in its player's colour, the colour of the player's button: the
// first attempts paler, the best scores in full.
void Start::setStatus() {
  makeStatusBar(132, 101, kFirstPlayerColour, player1First, 1);
  makeStatusBar(132, 60, kSecondPlayerColour, player2First, 2);
  makeStatusBar(132, 90, kFirstPlayerColour, player1Max, 3);
  makeStatusBar(132, 49, kSecondPlayerColour, player2Max, 4);
  makeScoreDifference(301, 106, player1First, player1Max, 5);
  makeScoreDifference(301, 65, player2First, player2Max, 6);
}

void Start::makeStatusBar(int x, int y, engine::Color3 colour, int value, int tag) {
  const engine::Vec2 position = placeLow(x, y);
  // Full records would run past the screen; the bar stops at the visible edge.
  const float room = (screen.visibleOrigin.x + screen.visibleSize.width - position.x) / screen.fixRate;
  const float length = std::min(static_cast<float>(value * kBarUnitsPerPoint), std::max(0.0f, room));
  engine::Node* bar = makeBrushBar(length, kBarHeight, colour);
  const bool firstAttempts = tag <= 2;
  if (firstAttempts) bar->setOpacity(kFirstAttemptsOpacity);
  bar->setScaleX(screen.fixRate);
  bar->setScaleY(screen.fixRate * 1.2f);
  bar->setTag(tag);
  bar->setAnchorPoint({0, 0.5f});
  bar->setPosition(position);
  addChild(bar);
}

void Start::makeScoreDifference(int x, int y, int first, int best, int tag) {
  const int difference = std::max(0, best - first);
  const engine::Color3 colour = tag == 5 ? kFirstPlayerColour : kSecondPlayerColour;
  engine::Label* label =
      engine::Label::createWithFontFile(std::to_string(difference), kFont, screen.fixRate * 12, {},
                                        engine::HAlign::Right, engine::VAlign::Center);
  label->setColor(colour);
  label->setAnchorPoint({1, 0.5f});
  label->setTag(tag);
  label->setPosition(placeLow(x, y));
  addChild(label, 1);

  // The number alone says nothing: it is how far the best scores have come
  // past the first attempts, and the caption before it says so.
  engine::Label* caption =
      engine::Label::createWithFontFile(LocalizedString("score_gain", "gained"), kFont, screen.fixRate * 18,
                                        {}, engine::HAlign::Right, engine::VAlign::Center);
  caption->setScale(0.5f);
  caption->setColor(kCaptionInk);
  caption->setAnchorPoint({1, 0.5f});
  caption->setPosition(label->position().x - label->contentSize().width - 3 * screen.fixRate,
                       label->position().y);
  addChild(caption, 1);
}

void Start::menuSelect(engine::MenuItem* sender) {
  if (!menuEnabled) return;
  menuEnabled = false;
  const int player = sender->tag() - 200;
  engine::Audio::instance().stopMusic(true);
  playClick();
  SaveData::saveInt(save_keys::player(), player);
  engine::Director::instance().replaceScene(createMenuScene(), kSceneFadeSeconds);
}

void Start::openSetting(engine::MenuItem*) {
  NativeLauncher::showAd(false);
  engine::Scene* settings = createSettingsScene();
  playClick();
  engine::Director::instance().replaceScene(settings, kSceneFadeSeconds);
}

void Start::linkSelect(engine::MenuItem* sender) {
  NativeLauncher::showAd(false);
  const int tag = sender->tag();
  const std::string address = tag == 0
                                  ? informationPageAddress(NativeLauncher::appId(), NativeLauncher::version())
                                  : storePageAddress(tag);
  WebView* overlay = WebView::create();
  overlay->load(address);
  addChild(overlay, 120);
}

void Start::onKeyReleased(engine::Key key) {
  if (key != engine::Key::Back) return;
  const auto& children = this->children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (auto* overlay = dynamic_cast<WebView*>(*child)) {
      overlay->back(nullptr);
      return;
    }
  }
  // The back key on the title ends the game; the engine finishes every
  // pending write before the runner returns.
  engine::Director::instance().requestEnd();
}
