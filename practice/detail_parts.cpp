#include "practice/detail_parts.h"

#include <algorithm>

#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
constexpr const char* kMusic = "detailBgm.mp3";
constexpr const char* kClick = "click.mp3";
constexpr engine::Color3 kCaptionColour{87, 87, 87};
constexpr engine::Color3 kCounterColour{173, 146, 115};
// The labels are rendered at twice their shown size and scaled down, for sharper glyphs.
constexpr float kLabelScale = 0.5f;
// Points between the banner and the paper on a 2:3 screen, per unit of fixRate.
constexpr float kDesignRoom = 46;

engine::Menu* menuOf(engine::MenuItem* item) {
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  return menu;
}

engine::Label* centredLabel(const std::string& text, float size, engine::Color3 colour, engine::Vec2 at) {
  engine::Label* label = engine::Label::createWithFontFile(text, kFont, size, {}, engine::HAlign::Center,
                                                           engine::VAlign::Center);
  label->setColor(colour);
  label->setScale(kLabelScale);
  label->setPosition(at);
  return label;
}

}  // namespace

bool DetailParts::init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
  if (!Layer::init() || !session) return false;
  session_ = std::move(session);
  geometry_ = geometry;
  prepareSound();
  return true;
}

void DetailParts::makeInterface() {
  const ScreenFit& fit = geometry_.fit;
  const float s = fit.fixRate, W = fit.visibleSize.width, H = fit.visibleSize.height;
  const float Ox = fit.visibleOrigin.x, Cx = fit.visibleCenter.x, Cy = fit.visibleCenter.y;
  const float Fw = geometry_.frameSize.width, Fh = geometry_.frameSize.height;
  // On screens wider than 2:3 the design top lies above the screen, so
  // everything that hangs from the top hangs from the visible top instead.
  const float top = fit.visibleOrigin.y + H;
  const float band = (top - 42 * s) - (Cy + Fh / 2);
  float bandMiddle = Cy + Fh / 2 + band / 2;

  engine::Sprite* background = engine::Sprite::create("back1.png");
  background->setPosition(Cx, Cy);
  // The paper background is drawn for 2:3; on taller screens it would leave bare stripes. It covers
  // the whole screen also where the page is shown smaller than the screen.
  const engine::Size picture = background->contentSize();
  const engine::Size screen = geometry_.screen.visibleSize;
  const float shown = geometry_.pageScale;
  if (picture.width > 0 && picture.height > 0)
    background->setScale(
        std::max({1.0f, W / picture.width, H / picture.height, screen.width / shown / picture.width,
                  screen.height / shown / picture.height}));
  addChild(background, 0);

  engine::Sprite* banner = engine::Sprite::create("back2.png");
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setPosition(Cx, top);
  if (const float width = banner->contentSize().width; width > 0)
    banner->setScaleX(std::max(1.0f, screen.width / shown / width));
  addChild(banner, 0);

  // On 2:3 and taller screens the character picture and the counter have
  // kDesignRoom·s points between the banner and the paper. Screens wider than
  // that (3:4) leave less: there the picture shrinks to the room left and
  // everything sits in its middle, instead of running into banner and paper.
  const float paperTop = geometry_.paperTop();
  const float room = (top - banner->contentSize().height) - paperTop;
  float titleScale = 1.3f * s, titleY = bandMiddle + 10 * s;
  if (room < (kDesignRoom - 0.5f) * s) {
    bandMiddle = titleY = paperTop + std::max(room, 0.0f) / 2;
    titleScale *= std::max(room, 0.0f) / (kDesignRoom * s);
  }

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "backBtn.png", "backBtn.png", [this](engine::MenuItem* item) { backMenu(item); });
  back->setPosition(Ox + W * 290 / 320, fit.visibleOrigin.y + (1 - s) * 13 + H * 464 / 480);
  addChild(menuOf(back), 1, kBackMenuTag);

  const float captionX = Cx - Fw / 2 + W * 22 / 320;
  addChild(centredLabel("残り", 26 * s, kCaptionColour, {captionX, bandMiddle}), 1);
  timeLbl_ = centredLabel("", 40 * s, kCounterColour, {captionX + W * 25 / 320, bandMiddle});
  addChild(timeLbl_, 1);

  titleImg_ = engine::Sprite::create();
  titleImg_->setPosition(Cx, titleY);
  titleImg_->setScale(titleScale);
  addChild(titleImg_, 0);

  engine::MenuItemImage* retryItem = engine::MenuItemImage::create(
      "saikaiBtn.png", "saikaiBtn.png", [this](engine::MenuItem* item) { retryDelegate(item); });
  retryItem->setPosition(Ox + 40, 80);
  addChild(menuOf(retryItem), 200, kPageButtonsTag);

  engine::MenuItemImage* previous = engine::MenuItemImage::create(
      "btn_left.png", "btn_left.png", [this](engine::MenuItem* item) { prevMojiDelegate(item); });
  previous->setPosition(Ox + 20, geometry_.paperCentre().y);
  addChild(menuOf(previous), 200, kPageButtonsTag);

  engine::MenuItemImage* next = engine::MenuItemImage::create(
      "btn_right.png", "btn_right.png", [this](engine::MenuItem* item) { nextMojiDelegate(item); });
  next->setPosition(Ox + W * 300 / 320, geometry_.paperCentre().y);
  addChild(menuOf(next), 200, kPageButtonsTag);
}

void DetailParts::playSound(const std::string& name) {
  engine::Audio::instance().playEffect(name, 1.0f, 0.0f, 1.0f);
}

void DetailParts::prepareSound() {
  engine::Audio& audio = engine::Audio::instance();
  audio.playMusic(kMusic, false);
  for (const char* effect : {"click.mp3", "move.mp3", "page.mp3", "stamp.mp3", "evaluate1.mp3",
                             "evaluate2.mp3", "evaluate3.mp3", "evaluate4.mp3"})
    audio.preloadEffect(effect);
}

void DetailParts::retryDelegate(engine::MenuItem*) {
  if (delegate_) delegate_->retry();
}

void DetailParts::nextMojiDelegate(engine::MenuItem*) {
  if (delegate_) delegate_->nextMoji();
}

void DetailParts::prevMojiDelegate(engine::MenuItem*) {
  if (delegate_) delegate_->prevMoji();
}

void DetailParts::trashMojiDelegate(engine::MenuItem*) {
  if (delegate_) delegate_->trashMoji();
}

void DetailParts::clearCanvasDelegate() {
  if (delegate_) delegate_->clearCanvas();
}

void DetailParts::backMenu(engine::MenuItem*) {
  if (isHolding_) return;
  clearCanvasDelegate();
  session_->storeLeftByBack();
  engine::Audio::instance().stopMusic(true);
  playSound(kClick);
  engine::Director::instance().replaceScene(createMenuScene(), kSceneFadeSeconds);
}
