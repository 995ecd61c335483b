/*
 * Builds the practice page's controls from the rectangles PageLayout computes and passes their
 * presses on. init keeps the session and geometry and starts the sound; makeInterface then creates
 * the nodes, and showCharacter and setCountVisible work on those nodes, so they must come after
 * it. A press travels from its menu item through a member handler to the delegate. The back button
 * also acts here: it records the departure in the session, stops the music and replaces the scene.
 */
#include "practice/detail_parts.h"

#include <algorithm>

#include "app/localized_string.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "practice/page_layout.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
constexpr const char* kMusic = "detailBgm.mp3";
constexpr const char* kClick = "click.mp3";
constexpr engine::Color3 kCaptionColour{87, 87, 87};
constexpr engine::Color3 kCounterColour{173, 146, 115};
// The labels are rendered at twice their shown size and scaled down, for sharper glyphs.
constexpr float kLabelScale = 0.5f;

// Each item gets a menu of its own placed at the origin, so the position later given to the item
// is also its position in the panel.
engine::Menu* menuOf(engine::MenuItem* item) {
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  return menu;
}

engine::Vec2 centreOf(const engine::Rect& rect) {
  return {rect.minX() + rect.size.width / 2, rect.minY() + rect.size.height / 2};
}

// `size` is the size the glyphs are rendered at, not the size seen: 26 appears as 13 once
// kLabelScale is applied. Callers may replace the scale afterwards, as makeInterface does.
engine::Label* centredLabel(const std::string& text, float size, engine::Color3 colour, engine::Vec2 at) {
  engine::Label* label = engine::Label::createWithFontFile(text, kFont, size, {}, engine::HAlign::Center,
                                                           engine::VAlign::Center);
  label->setColor(colour);
  label->setScale(kLabelScale);
  label->setPosition(at);
  return label;
}

}  // namespace

// A null session is refused here, which is what lets backMenu use session_ without testing it. The
// test has to precede the move, which empties the parameter.
bool DetailParts::init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
  if (!Layer::init() || !session) return false;
  session_ = std::move(session);
  geometry_ = geometry;
  prepareSound();
  return true;
}

void DetailParts::makeInterface() {
  const ScreenFit& fit = geometry_.fit;
  const PageLayout layout = PageLayout::of(geometry_);
  const float W = fit.visibleSize.width, H = fit.visibleSize.height;
  const float Cx = fit.visibleCenter.x, Cy = fit.visibleCenter.y;

  engine::Sprite* background = engine::Sprite::create("back1.png");
  background->setPosition(Cx, Cy);
  // The paper background is drawn for 2:3; on taller screens it would leave bare stripes. It covers
  // the whole screen also where the page is shown smaller than the screen.
  const engine::Size picture = background->contentSize();
  // The screen is measured in its own units but the sprite is scaled in page units, hence the
  // divisions by the page scale: a 600 by 600 screen that shows its page at 0.75 needs a picture
  // covering 800 by 800 here.
  const engine::Size screen = geometry_.screen.visibleSize;
  const float shown = geometry_.pageScale;
  if (picture.width > 0 && picture.height > 0)
    background->setScale(
        std::max({1.0f, W / picture.width, H / picture.height, screen.width / shown / picture.width,
                  screen.height / shown / picture.height}));
  addChild(background, 0);

  // On screens wider than 2:3 the design top lies above the screen, so
  // everything that hangs from the top hangs from the visible top instead.
  engine::Sprite* banner = engine::Sprite::create("back2.png");
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setPosition(Cx, layout.banner.maxY());
  // Only the width is stretched, so the banner keeps its height and its lower edge stays put.
  if (const float width = banner->contentSize().width; width > 0)
    banner->setScaleX(std::max(1.0f, screen.width / shown / width));
  addChild(banner, 0);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "backBtn.png", "backBtn.png", [this](engine::MenuItem* item) { backMenu(item); });
  back->setPosition(centreOf(layout.back));
  addChild(menuOf(back), 1, kBackMenuTag);

  // Count, model and score share the band between banner and paper; where it
  // is low (3:4) the count's text shrinks to it.
  const float room = std::max(0.0f, layout.band.size.height - 6 * fit.fixRate);
  // A throwaway label, never added to the page, gives the unscaled height of the counter's digits.
  // With a height of 50 and room for 20 the scale becomes 0.4; with room for 30 the quotient 0.6
  // is capped at kLabelScale, so the text never grows past its normal size.
  const float counterHeight = centredLabel("88", 40 * fit.fixRate, kCounterColour, {})->contentSize().height;
  const float textScale = counterHeight > 0 ? std::min(kLabelScale, room / counterHeight) : kLabelScale;
  captionLbl_ = centredLabel(LocalizedString("time_left", "Time"), 26 * fit.fixRate, kCaptionColour,
                             centreOf(layout.caption));
  captionLbl_->setScale(textScale);
  addChild(captionLbl_, 1);
  timeLbl_ = centredLabel("", 40 * fit.fixRate, kCounterColour, centreOf(layout.counter));
  timeLbl_->setScale(textScale);
  addChild(timeLbl_, 1);
  // Both labels must exist by now, since this call touches the two of them. They stay hidden until
  // the page asks for the count.
  setCountVisible(false);

  // Created without a picture; showCharacter supplies it and fits it to modelSide_, which is kept
  // because the layout is local to this method.
  titleImg_ = engine::Sprite::create();
  titleImg_->setPosition(centreOf(layout.model));
  addChild(titleImg_, 0);
  modelSide_ = layout.model.size.width;

  engine::MenuItemImage* retryItem = engine::MenuItemImage::create(
      "saikaiBtn.png", "saikaiBtn.png", [this](engine::MenuItem* item) { retryDelegate(item); });
  retryItem->setPosition(centreOf(layout.retry));
  // The retry, previous and next menus share this tag, so it marks the group and does not tell one
  // button from another.
  addChild(menuOf(retryItem), 200, kPageButtonsTag);

  engine::MenuItemImage* previous = engine::MenuItemImage::create(
      "btn_left.png", "btn_left.png", [this](engine::MenuItem* item) { prevMojiDelegate(item); });
  previous->setPosition(centreOf(layout.previous));
  previous->setScale(layout.buttonScale);
  addChild(menuOf(previous), 200, kPageButtonsTag);

  engine::MenuItemImage* next = engine::MenuItemImage::create(
      "btn_right.png", "btn_right.png", [this](engine::MenuItem* item) { nextMojiDelegate(item); });
  next->setPosition(centreOf(layout.next));
  next->setScale(layout.buttonScale);
  addChild(menuOf(next), 200, kPageButtonsTag);
}

// Scales by the longer side so that the proportions hold and nothing leaves the square: a 300 by
// 200 picture with a side of 60 gets 0.2 and shows as 60 by 40. A picture without size gets scale
// 0, which also avoids dividing by zero.
void DetailParts::showCharacter(const std::string& picture) {
  titleImg_->setTexture(picture);
  const float side = std::max(titleImg_->contentSize().width, titleImg_->contentSize().height);
  titleImg_->setScale(side > 0 ? modelSide_ / side : 0);
}

void DetailParts::setCountVisible(bool visible) {
  captionLbl_->setVisible(visible);
  timeLbl_->setVisible(visible);
}

void DetailParts::playSound(const std::string& name) {
  engine::Audio::instance().playEffect(name, 1.0f, 0.0f, 1.0f);
}

// Runs from init, so the music starts before the controls are built. Effects are loaded ahead so
// that their first playing need not wait for the file.
void DetailParts::prepareSound() {
  engine::Audio& audio = engine::Audio::instance();
  audio.playMusic(kMusic, false);
  for (const char* effect : {"click.mp3", "move.mp3", "page.mp3", "stamp.mp3", "evaluate1.mp3",
                             "evaluate2.mp3", "evaluate3.mp3", "evaluate4.mp3"})
    audio.preloadEffect(effect);
}

// The delegate is looked up at the moment of the press, so without one the press is simply
// dropped. The other forwarding handlers follow the same rule.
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

// The canvas is cleared and the departure stored while the page is still the running scene; the
// scene change comes last. Without a delegate the clearing is skipped but the page is still left.
void DetailParts::backMenu(engine::MenuItem*) {
  if (isHolding_) return;
  clearCanvasDelegate();
  session_->storeLeftByBack();
  engine::Audio::instance().stopMusic(true);
  playSound(kClick);
  engine::Director::instance().replaceScene(createMenuScene(), kSceneFadeSeconds);
}
