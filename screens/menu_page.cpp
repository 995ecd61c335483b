#include "screens/menu_page.h"
#include "app/character_numbers.h"
#include "app/records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/localized_string.h"
#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/base/random_source.h"
#include "engine/core/director.h"
#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "screens/my_button.h"
#include "screens/scroll_view_controller.h"

using engine::Vec2;

namespace {

constexpr int kGroups = 3, kRows = 10, kVowels = 5;
constexpr const char* kHeadingFont = "Yu Mincho Demibold.ttf";
// The longer side of a character's ink: its share of the cell's width, and the
// share of the picture's side that the asset generator fits it to.
constexpr float kInkOfCell = 0.8f;
constexpr float kInkOfPicture = 0.9f;

// Must agree with the numbering in page_order: row 7, vowel 1, group 2 gives 2 + 35 + 100 = 137,
// one of the numbers left empty there.
int characterNumber(int r, int v, int g) { return v + 1 + 5 * r + 50 * g; }

bool isEmptyCell(int r, int v, int g) { return isEmptyCharacterNumber(characterNumber(r, v, g)); }

// The block of a group, below the hiragana: kanji come last, under katakana.
float blockShift(int g, float s) { return g == 0 ? 0 : g == 1 ? -220 * s : 220 * s; }

int stampVariant() { return engine::RandomSource::instance().between(1, 3); }

// Every picture the page shows at once, to be read together rather than one by one.
std::vector<std::string> pagePictures() {
  std::vector<std::string> names = {"back1.png", "back2.png", "backBtn.png", "square.png"};
  for (int g = 0; g < kGroups; ++g)
    for (int r = 0; r < kRows; ++r)
      for (int v = 0; v < kVowels; ++v)
        if (!isEmptyCell(r, v, g))
          names.push_back("character/ca" + std::to_string(characterNumber(r, v, g)) + ".png");
  return names;
}

void playClick() { engine::Audio::instance().playEffect("click.mp3", 1.0f, 0.0f, 1.0f); }

}  // namespace

engine::Scene* createMenuScene() { return MenuPage::createScene(); }

engine::Scene* MenuPage::createScene() {
  MenuPage* page = create();
  if (!page) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(page);
  return scene;
}

bool MenuPage::init() {
  if (!Layer::init()) return false;
  fit = ScreenFit::current();
  fixRate = fit.fixRate;
  visibleCenter = fit.visibleCenter;
  player = SaveData::loadInt(save_keys::player());
  canGo = true;
  engine::ImageCache::instance().preload(pagePictures());
  makeInterface();
  setMenu();
  setTitle();
  if (SaveData::loadInt(save_keys::leftByBack()) != 0)
    showCharacter(SaveData::loadInt(save_keys::character()));
  listenForBackKey();
  NativeLauncher::showAd(true);
  return true;
}

ScrollViewController* MenuPage::controller() const {
  // Null when no child has the tag or it is of another type; goDetail() checks for that.
  return dynamic_cast<ScrollViewController*>(childByTag(kControllerTag));
}

// The list, the banner and the back button stand in the visible area, so that
// on screens that show less than the design height every cell can still be
// scrolled into view below the banner.
void MenuPage::makeInterface() {
  const float s = fixRate, W = fit.visibleSize.width, H = fit.visibleSize.height;
  const float Ox = fit.visibleOrigin.x, Oy = fit.visibleOrigin.y;
  engine::Audio::instance().playMusic("menuBgm.mp3", false);

  engine::Sprite* background = engine::Sprite::create("back1.png");
  background->setPosition(visibleCenter);
  // Pictures shrink with fixRate, so on screens taller than 2:3 the paper
  // would end short of the visible height: grow it to cover.
  background->setScale(fit.coverScale(background->contentSize()));
  addChild(background, 0);

  engine::Sprite* banner = engine::Sprite::create("back2.png");
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setPosition(visibleCenter.x, Oy + H);
  addChild(banner, 2, kBannerTag);
  blockTouchesOnBanner(banner);

  auto* backItem = engine::MenuItemImage::create("backBtn.png", "backBtn.png",
                                                 [this](engine::MenuItem* item) { back(item); });
  backItem->setPosition(Ox + W * 290 / 320, Oy + (1 - s) * 13 + H * 464 / 480);
  engine::Menu* backMenu = engine::Menu::create({backItem});
  backMenu->setPosition(0, 0);
  addChild(backMenu, 2, kBackMenuTag);
}

// The banner covers the top of the list: a touch on it reaches no character.
void MenuPage::blockTouchesOnBanner(engine::Node* banner) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->swallowsTouches = true;
  listener->onBegan = [this, banner](const engine::Touch& touch) {
    // The bounding box is in the coordinates of the banner's parent, which is this page, so the
    // touch is converted to the page's space and not to the banner's.
    return banner->boundingBox().contains(convertToNodeSpace(touch.location));
  };
  engine::Director::instance().events().addTouchListener(listener, banner);
}

void MenuPage::listenForBackKey() {
  engine::KeyListener* listener = engine::KeyListener::create();
  listener->onKeyReleased = [this](engine::Key key) {
    // back() ignores its argument, so the key can share it with the button.
    if (key == engine::Key::Back) back(nullptr);
  };
  engine::Director::instance().events().addKeyListener(listener, this);
}

void MenuPage::setMenu() {
  const float s = fixRate, W = fit.visibleSize.width, H = fit.visibleSize.height;
  const float Ox = fit.visibleOrigin.x, Oy = fit.visibleOrigin.y;
  layer = engine::Layer::create();
  layer->setAnchorPoint({0, 0});
  layer->setPosition(0, 0);

  const float firstRowX = Ox + W / 2 + 135 * s;
  startPoint = {firstRowX, 650 * s};
  for (int g = 0; g < kGroups; ++g) {
    for (int r = 0; r < kRows; ++r) {
      for (int v = 0; v < kVowels; ++v) {
        if (isEmptyCell(r, v, g)) continue;
        const int n = characterNumber(r, v, g);
        const Vec2 cell{startPoint.x, startPoint.y - 35 * s * v + blockShift(g, s)};

        MyButton* button = MyButton::create();
        button->loadTextures("square.png", "square.png", "");
        button->setPosition(cell);
        button->setTag(n);
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](engine::Button* sender, engine::Button::TouchEvent event) { goDetail(sender, event); });

        engine::Sprite* picture = engine::Sprite::create("character/ca" + std::to_string(n) + ".png");
        // The pictures hold each character's ink fitted to the same share of
        // their side, so one size for all sets the ink evenly in the cells.
        const float side = picture->contentSize().width;
        const float tile = button->boundingBox().size.width;
        picture->setScale(side > 0 && tile > 0 ? kInkOfCell * tile / (kInkOfPicture * side) : charScale);
        picture->setPosition(cell);
        layer->addChild(picture, 10, v + 1);
        layer->addChild(button, 1);

        setScore(r, v, g);
      }
      startPoint.x -= 30 * s;
    }
    startPoint.x = firstRowX;
    startPoint.y -= 220 * s;
  }
  layer->setContentSize({Ox + W, 710 * s});

  pScrollView = engine::ScrollView::create({layer->contentSize().width + 20, H - 34 * s});
  pScrollView->setAnchorPoint({0, 0});
  pScrollView->setPosition(0, Oy);
  pScrollView->setBounceEnabled(false);
  pScrollView->setScrollBarEnabled(false);
  pScrollView->setDirection(engine::ScrollView::Direction::Vertical);
  pScrollView->container()->addChild(layer);
  pScrollView->setInnerContainerSize({layer->contentSize().width + 20, layer->contentSize().height});
  addChild(pScrollView, 1);

  ScrollViewController* scrollController = ScrollViewController::create();
  scrollController->setTarget(pScrollView);
  addChild(scrollController, 2, kControllerTag);
}

// Back from a practice page the list shows the character just played, where
// the player left it: as it stood when tapped, it is in view already at the
// top of the list, or else it comes back to the middle of the window.
void MenuPage::showCharacter(int n) {
  if (n < 1 || n > kGroups * kRows * kVowels) return;
  const int g = (n - 1) / 50, v = (n - 1) % kVowels;
  // As setMenu places it: the cursor steps down a block per group, then the
  // group's own shift.
  const float cellY =
      (650 - 220 * static_cast<float>(g) - 35 * static_cast<float>(v)) * fixRate + blockShift(g, fixRate);
  const float halfCell = 35 * fixRate / 2;
  const engine::Node* banner = childByTag(kBannerTag);
  const float windowTop =
      banner ? banner->boundingBox().minY() - pScrollView->position().y : pScrollView->viewSize().height;
  const float top = pScrollView->containerPosition().y;
  const float shown = top + cellY;
  if (shown - halfCell >= 0 && shown + halfCell <= windowTop) return;
  const float centred = std::clamp(windowTop / 2 - cellY, pScrollView->minimumPosition().y, 0.0f);
  pScrollView->setContainerPosition({pScrollView->containerPosition().x, centred});
}

void MenuPage::setScore(int r, int v, int g) {
  const int n = characterNumber(r, v, g);
  // The count also serves as the number of the latest attempt, whose score is read below.
  const int attempt = SaveData::loadInt(save_keys::attemptCount(player, n));
  if (attempt <= 0) return;  // never practised
  const int score = SaveData::loadInt(save_keys::attemptScore(player, n, attempt));
  if (score == 0) return;
  // Grade 2 with variant 3 gives "stamp/stamp2_3.png".
  const std::string name =
      "stamp/stamp" + std::to_string(gradeOf(score)) + "_" + std::to_string(stampVariant()) + ".png";
  engine::Sprite* stamp = engine::Sprite::create(name);
  // The same formula as the cell position in setMenu(); change both or the stamps leave their
  // characters.
  stamp->setPosition(startPoint.x, startPoint.y - 35 * fixRate * v + blockShift(g, fixRate));
  layer->addChild(stamp, 10, v + 1);
}

void MenuPage::setTitle() {
  const float s = fixRate;
  const float x = fit.visibleOrigin.x + fit.visibleSize.width / 2 - 150 * s;
  const struct {
    const char* text;
    float y;
  } headings[] = {{LocalizedString("menu_hiragana", "Hiragana"), 675},
                  {LocalizedString("menu_katakana", "Katakana"), 454},
                  {LocalizedString("menu_kanji", "Basic kanji"), 238}};
  for (const auto& heading : headings) {
    engine::Label* label = engine::Label::createWithFontFile(heading.text, kHeadingFont, 30 * s, {},
                                                             engine::HAlign::Right, engine::VAlign::Center);
    label->setAnchorPoint({0, 0.5f});
    label->setColor({0, 0, 0});
    label->setScale(0.5f);
    label->setPosition(x, heading.y * s);
    layer->addChild(label, 1);
  }
}

void MenuPage::goDetail(engine::Button* sender, engine::Button::TouchEvent eventType) {
  if (eventType != engine::Button::TouchEvent::Ended) return;
  // A tap that stops the coasting list is not a choice.
  if (ScrollViewController* scrolling = controller(); scrolling && scrolling->touchStoppedCoasting()) return;
  const int n = sender->tag();
  NativeLauncher::showAd(false);
  SaveData::saveInt(save_keys::menuVisits(), SaveData::loadInt(save_keys::menuVisits()) + 1);
  interCounter = SaveData::loadInt(save_keys::menuVisits());
  if (interCounter == kTapsPerAdvert) {
    NativeLauncher::showInterAd(true);
    SaveData::saveInt(save_keys::menuVisits(), 0);
  } else if (interCounter == kTapsPerAdvert - 1) {
    NativeLauncher::createInterAd(true);
  }
  if (!canGo) return;
  canGo = false;
  playClick();
  SaveData::saveInt(save_keys::character(), n);
  engine::Director::instance().replaceScene(createPracticeScene(), kSceneFadeSeconds);
}

void MenuPage::back(engine::MenuItem*) {
  SaveData::saveInt(save_keys::leftByBack(), 1);
  engine::Audio::instance().stopMusic(true);
  playClick();
  engine::Director::instance().replaceScene(createTitleScene(), kSceneFadeSeconds);
}
