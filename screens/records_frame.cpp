/*
 * Builds the surroundings shared by the record book's pages and saves a page as a picture without
 * stalling the frame loop. The init method settles the player and the geometry, which makeFrame
 * then uses to place everything; makeFrame must run before a save, as it creates the footer line
 * that reports the outcome. A save passes through three steps: the request, a pixel read after the
 * next draw, and a worker that encodes and writes. The per-frame update collects the worker's
 * result through the shared future.
 */
#include "screens/records_frame.h"

#include <chrono>
#include <ctime>

#include "app/localized_string.h"
#include "app/records.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/menu.h"
#include "practice/page_geometry.h"

namespace {

constexpr float kBannerHeight = 44;
constexpr float kFooterHeight = 26;

void playClick() { engine::Audio::instance().playEffect("click.mp3", 1.0f, 0.0f, 1.0f); }

}  // namespace

std::string recordsText(const char* key, const std::map<std::string, std::string>& values) {
  std::string text = LocalizedString(key, key);
  for (const auto& [name, value] : values) {
    const std::string placeholder = "{" + name + "}";
    // The search resumes behind the inserted value, so a value that itself contains the
    // placeholder cannot loop forever: an 8-character value put in at 9 continues the search from
    // 17.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

bool RecordsFrame::init(int player) {
  if (!Layer::init()) return false;
  // Any number other than the second player's is taken as the first player.
  player_ = player == kSecondPlayer ? kSecondPlayer : kFirstPlayer;
  // Squarer screens show the page smaller, as they show the practice page.
  const PageGeometry page = PageGeometry::current();
  fit_ = page.fit;
  pageScale_ = page.pageScale;
  // Anchor and position both sit at the centre, so the scale below shrinks the page evenly towards
  // the middle.
  setAnchorPoint({0.5f, 0.5f});
  setPosition(contentSize().width / 2, contentSize().height / 2);
  setScale(pageScale_);

  engine::KeyListener* keys = engine::KeyListener::create();
  keys->onKeyReleased = [this](engine::Key key) {
    if (key == engine::Key::Back) back();
  };
  engine::Director::instance().events().addKeyListener(keys, this);
  // Without the per-frame update a finished save would never be collected or reported.
  scheduleUpdate();
  return true;
}

int RecordsFrame::playerOrdinal() const { return player_ == kSecondPlayer ? 2 : 1; }

float RecordsFrame::contentTop() const {
  // The banner picture is drawn at its own size, so its height is not multiplied by fixRate as the
  // footer's is.
  return fit_.visibleOrigin.y + fit_.visibleSize.height - kBannerHeight;
}

float RecordsFrame::contentBottom() const { return fit_.visibleOrigin.y + kFooterHeight * fit_.fixRate; }

engine::Label* RecordsFrame::addLabel(const std::string& text, float size, engine::Vec2 position,
                                      engine::Vec2 anchor, engine::Color3 colour, int z) {
  engine::Label* label = engine::Label::createWithFontFile(text, kFont, size);
  label->setColor(colour);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  addChild(label, z);
  return label;
}

void RecordsFrame::makeFrame(const std::string& title) {
  const float s = fit_.fixRate, W = fit_.visibleSize.width, H = fit_.visibleSize.height;
  const float Ox = fit_.visibleOrigin.x, Oy = fit_.visibleOrigin.y;
  const engine::Vec2 centre = fit_.visibleCenter;

  engine::Sprite* paper = engine::Sprite::create("back1.png");
  paper->setPosition(centre);
  paper->setScale(fit_.coverScale(paper->contentSize()));
  addChild(paper, 0);

  engine::Sprite* banner = engine::Sprite::create("back2.png");
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setPosition(centre.x, Oy + H);
  addChild(banner, 2);
  addLabel(title, 15 * s, {Ox + 12 * s, Oy + H - kBannerHeight / 2}, {0, 0.5f}, kInk, 3);

  auto* backItem = engine::MenuItemImage::create("backBtn.png", "backBtn.png", [this](engine::MenuItem*) {
    playClick();
    back();
  });
  // On a 320 by 480 area with its origin at zero and a fixRate of 1 this gives (290, 464); a
  // fixRate of 0.5 raises it by 6.5.
  backItem->setPosition(Ox + W * 290 / 320, Oy + (1 - s) * 13 + H * 464 / 480);
  engine::Menu* backMenu = engine::Menu::create({backItem});
  // With the menu at the origin, the item's position can be given in the page's own coordinates.
  backMenu->setPosition(0, 0);
  addChild(backMenu, 3, kBackMenuTag);

  const float footerMiddle = Oy + kFooterHeight * s / 2;
  footerLine_ = addLabel("", 8 * s, {Ox + 10 * s, footerMiddle}, {0, 0.5f}, kFaint);
  // Leaves room for the save button on the right: at a width of 320 the line wraps at about 198.
  footerLine_->setLineWidth(W * 0.62f);
#ifndef __ANDROID__
  // A desktop keeps files in a pictures folder; a phone shares through its host instead.
  engine::Label* caption = engine::Label::createWithFontFile(recordsText("records_save"), kFont, 11 * s);
  caption->setColor({178, 34, 34});
  auto* save = engine::MenuItemLabel::create(caption, [this](engine::MenuItem*) {
    playClick();
    savePicture();
  });
  save->setAnchorPoint({1, 0.5f});
  save->setPosition(Ox + W - 10 * s, footerMiddle);
  engine::Menu* saveMenu = engine::Menu::create({save});
  saveMenu->setPosition(0, 0);
  addChild(saveMenu, 3, kSaveMenuTag);
#endif
}

void RecordsFrame::savePicture() {
  if (saving()) return;
  // Emptied before the next draw, so an earlier save's message does not end up in the new picture.
  footerLine_->setString("");
  if (folder_.empty()) folder_ = picturesFolder(processEnvironment);
  const std::string date = localDate(std::time(nullptr));
  // Held until the frame is drawn, should the page be left before that.
  engine::Director::instance().runAfterNextDraw([self = engine::Ptr<RecordsFrame>(this),
                                                 date](engine::Renderer& renderer) {
    // Encoding a full screen takes a moment: off the frame loop.
    self->framesSaving_ = 0;
    // The captures are evaluated here, so the pixels are read before the worker starts, and the
    // worker has its own folder, number and date and never touches the page.
    self->pending_ = std::async(std::launch::async, [folder = self->folder_, player = self->playerOrdinal(),
                                                     date, frame = renderer.readPixels()] {
      return savePagePicture(folder, player, date, engine::encodePng(frame));
    });
  });
}

void RecordsFrame::update(float) {
  // The future is valid only from the start of the worker until its result is taken.
  if (!pending_.valid()) return;
  // Waited for after a fixed count of frames, so that a headless run, whose
  // frames take no time, shows the line in the same frame every time.
  if (++framesSaving_ < kFramesToSave &&
      pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  // Up to the fifth update an unfinished save is left running; from the sixth this call blocks
  // until it ends. Taking the result also invalidates the future, which lets the next save begin.
  const SavedPicture saved = pending_.get();
  if (saved.saved) {
    footerLine_->setString(recordsText("records_saved", {{"path", saved.path}}));
  } else {
    engine::log("record book: cannot save a picture in %s: %s", saved.path.c_str(), saved.reason.c_str());
    footerLine_->setString(
        recordsText("records_save_failed", {{"folder", saved.path}, {"reason", saved.reason}}));
  }
}
