/*
 * Builds the paper's children in init() and then works on request: load() sets the character's
 * pictures and marks, touches pass through touchMoved() into inkLine(), which stamps the brush
 * into the ink target, and saveScreenshot() copies that target into a picture file that
 * loadArchive() can show again. Ink, check marks and the archive picture are found by tag, so code
 * that adds or removes them must keep to the same tags. showCheck() and loadArchive() read the
 * attempt number, so setArchiveNum() has to come before them.
 */
#include "practice/canvas_layer.h"
#include "app/records.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/pending_writes.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "practice/missing_picture_note.h"
#include "practice/page_layout.h"

namespace {

// The character on the guide button, as a share of the button's side.
constexpr float kThumbOfButton = 0.7f;
// The paper's own colour, under a note that stands over replayed ink.
constexpr engine::Color3 kNotePlate{252, 249, 241};

std::string numbered(const char* pattern, int number) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

}  // namespace

bool CanvasLayer::init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
  // A null session is refused here, so the other methods use session_ without checking it.
  if (!Layer::init() || !session) return false;
  session_ = std::move(session);
  geometry_ = geometry;
  appData_ = AppData::create();

  const engine::Vec2 paper = geometry_.paperCentre();

  modelImg_ = engine::Sprite::create();
  modelImg_->setPosition(paper);
  modelImg_->setOpacity(0);
  addChild(modelImg_, 2);

  engine::Sprite* frame = engine::Sprite::create("frame.png");
  frame->setPosition(paper);
  addChild(frame, 1);

  addInkTarget();
  picture_ = engine::RenderTarget::create(geometry_.pictureSize());
  if (picture_) picture_->prepareSaveMemory();

  engine::Sprite* miss = engine::Sprite::create("miss.png");
  miss->setAnchorPoint({0.5f, 1.0f});
  miss->setPosition(paper.x, geometry_.paperBottom());
  miss->setVisible(false);
  addChild(miss, 4000);
  setMissImg(miss);

  guideImg_ = engine::Sprite::create();
  guideImg_->setPosition(paper);
  addChild(guideImg_, 1);

  // Beside the paper, under the next button, as large as the room there allows.
  const PageLayout layout = PageLayout::of(geometry_);
  const engine::Vec2 guidePlace{layout.guide.minX() + layout.guide.size.width / 2,
                                layout.guide.minY() + layout.guide.size.height / 2};
  thumbSide_ = kThumbOfButton * layout.guide.size.width;
  thumbImg_ = engine::Sprite::create();
  thumbImg_->setPosition(guidePlace);
  addChild(thumbImg_, 1);

  auto* item = engine::MenuItemImage::create("guideBtn.png", "guideBtn.png",
                                             [this](engine::MenuItem* sender) { guideNavi(sender); });
  item->setPosition(guidePlace);
  item->setScale(layout.guideScale);
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  addChild(menu, 1, kGuideMenuTag);
  setGuideMenu(menu);

  brush_ = engine::Sprite::create("black.png");

  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
  touchListener_->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
  touchListener_->onEnded = [this](const engine::Touch& touch) { touchFinished(touch); };
  // A cancelled touch counts as a lift; otherwise inkingTouch_ would keep its id and no later
  // finger could ink.
  touchListener_->onCancelled = [this](const engine::Touch& touch) { touchFinished(touch); };
  engine::Director::instance().events().addTouchListener(touchListener_.get(), this);
  return true;
}

// Leaves inkTarget_ null when no target can be made; inkLine() and saveScreenshot() then do
// nothing.
void CanvasLayer::addInkTarget() {
  inkTarget_ = engine::RenderTarget::create(geometry_.inkTargetSize());
  if (!inkTarget_) return;
  inkTarget_->setPosition(geometry_.inkTargetCentre());
  addChild(inkTarget_, 3, kInkTag);
}

void CanvasLayer::load() {
  const int character = session_->character();
  modelImg_->setTexture(numbered("character/ca%d_l.png", character));
  guideImg_->setTexture(numbered("guide/guide_ca%d.png", character));
  // Both first show in the frame after a judgement, which has enough to do.
  if (engine::Renderer* renderer = engine::Director::instance().renderer())
    for (const engine::Sprite* shownAfterJudging : {modelImg_, guideImg_})
      if (shownAfterJudging->texture()) renderer->prepare(*shownAfterJudging->texture());
  thumbImg_->setTexture(numbered("character/ca%d.png", character));
  const float side = thumbImg_->contentSize().width;
  // Brings the picture to thumbSide_ in width whatever its own size: 60 over a width of 120 gives
  // 0.5. A picture without width gets scale 0 instead of a division by zero.
  thumbImg_->setScale(side > 0 ? thumbSide_ / side : 0);
  // Tags start again at kCheckTagBase but earlier marks stay, so clearCheck() has to run before a
  // second load.
  checkCount_ = 0;
  // charaLength() and addLength() take the character counted from 0, loadPoint() and
  // loadAddPoint() from 1.
  const int strokes = appData_->charaLength(character - 1);
  for (int i = 0; i < strokes; ++i) {
    const std::vector<int> points = appData_->loadPoint(character, i);
    if (points.size() != 4) continue;
    makeCheck({static_cast<float>(points[0]), static_cast<float>(points[1])});
    makeCheck({static_cast<float>(points[2]), static_cast<float>(points[3])});
  }
  const int extras = appData_->addLength(character - 1);
  for (int j = 0; j < extras; ++j) makeCheck(appData_->loadAddPoint(character, j));
}

void CanvasLayer::keepMissLabelAbove(float y) {
  // The label's anchor is on its top edge, so the position is raised by its full height to rest
  // the lower edge at y: for y 100, height 30 and a paper bottom of 110 it is max(110, 130) = 130.
  engine::Sprite* miss = getMissImg();
  miss->setPosition(miss->position().x, std::max(geometry_.paperBottom(),
                                                 y + miss->contentSize().height * miss->anchorPoint().y));
}

void CanvasLayer::makeCheck(engine::Vec2 gridPoint) {
  engine::Sprite* mark = engine::Sprite::create("incollect.png");
  mark->setPosition(geometry_.gridPoint(gridPoint.x, gridPoint.y));
  mark->setTag(kCheckTagBase + checkCount_);
  mark->setVisible(false);
  addChild(mark, 3);
  ++checkCount_;
}

void CanvasLayer::clearCheck() {
  for (int k = 0; k < checkCount_; ++k) clearObject(kCheckTagBase + k);
  checkCount_ = 0;
}

void CanvasLayer::hideCheck() {
  for (int k = 0; k < checkCount_; ++k)
    if (Node* mark = childByTag(kCheckTagBase + k)) mark->setVisible(false);
}

// Follows the order in which load() makes the marks: two for each stroke, then the extras. End 2
// of stroke 1 is mark 2 * 1 + 2 - 1 = 3, and with 5 strokes the first extra is mark 10. It only
// reveals marks, so those shown for another attempt stay until hideCheck().
void CanvasLayer::showCheck() {
  const auto show = [this](int k) {
    if (Node* mark = childByTag(kCheckTagBase + k)) mark->setVisible(true);
  };
  const int strokes = appData_->charaLength(session_->character() - 1);
  const int extras = appData_->addLength(session_->character() - 1);
  for (int i = 0; i < strokes; ++i)
    for (int end = 1; end <= 2; ++end)
      if (session_->storedMiss(archiveNum_, i, end)) show(2 * i + end - 1);
  for (int j = 0; j < extras; ++j)
    if (!session_->storedCheckPassed(archiveNum_, j)) show(2 * strokes + j);
}

void CanvasLayer::showGuide() {
  guideImg_->setVisible(true);
  thumbImg_->setVisible(true);
  modelImg_->setOpacity(51);
}

void CanvasLayer::hideGuide() {
  modelImg_->setOpacity(0);
  guideImg_->setVisible(false);
  thumbImg_->setVisible(false);
}

// A handler replaces the toggle entirely. Without one, the guide picture's visibility decides for
// guide and marks together.
void CanvasLayer::guideNavi(engine::MenuItem*) {
  if (guideButtonHandler_) {
    guideButtonHandler_();
    return;
  }
  if (guideImg_->isVisible()) {
    hideGuide();
    hideCheck();
  } else {
    showGuide();
    showCheck();
  }
}

// Each touch is accepted, but only one that begins while no finger inks gets the ink; a finger
// already waiting does not take over when the first lifts.
bool CanvasLayer::touchBegan(const engine::Touch& touch) {
  if (inkingTouch_ < 0) inkingTouch_ = touch.id;
  return true;
}

void CanvasLayer::touchFinished(const engine::Touch& touch) {
  if (touch.id == inkingTouch_) inkingTouch_ = -1;
}

void CanvasLayer::touchMoved(const engine::Touch& touch) {
  if (touch.id != inkingTouch_ || !dataSet_ || canvasLock_) return;
  // Layer coordinates keep the ink in its place on the paper even when the layer has been slid
  // aside.
  inkLine(convertToNodeSpace(touch.location), convertToNodeSpace(touch.previousLocation));
}

// Stamps lie one point apart from a and stop short of b: a distance of 2.5 gives t = 0, 0.4 and
// 0.8. When a equals b the loop does not run, so nothing is divided by zero.
void CanvasLayer::inkLine(engine::Vec2 a, engine::Vec2 b) {
  if (!inkTarget_ || !brush_) return;
  const engine::Vec2 corner = geometry_.inkTargetCorner();
  const float d = a.distance(b);
  inkTarget_->begin();
  for (int i = 0; i < d; ++i) {
    const float t = static_cast<float>(i) / d;
    brush_->setPosition(a + (b - a) * t - corner);
    inkTarget_->drawNode(brush_.get());
    ++stampsLaid_;
  }
  inkTarget_->end();
}

// inkTarget_ is a plain pointer to the child removed here, so addInkTarget() must follow at once
// to replace it or set it null.
void CanvasLayer::clearCanvas() {
  clearObject(kInkTag);
  addInkTarget();
}

void CanvasLayer::clearObject(int tag) {
  if (Node* child = childByTag(tag)) removeChild(child, true);
}

void CanvasLayer::saveScreenshot(int attempt) {
  if (!inkTarget_ || !picture_) return;
  engine::RenderTarget* picture = picture_.get();
  // picture_ is reused, so the ink of the attempt before has to be wiped first.
  picture->clear({255, 255, 255, 0});
  // The ink target holds its picture bottom row first; drawn unflipped it lands
  // upside down, which is how attempt pictures are stored. Centred, so the
  // paper's ink stays whole whatever the picture's extra margins.
  engine::Sprite* ink = engine::Sprite::createWithTexture(inkTarget_->texture());
  // On a whole pixel, so that the ink is copied, not resampled.
  const float pixelsPerPoint = engine::Director::instance().contentScaleFactor();
  // Rounds the margin down to whole pixels. Outer 101 and inner 50 give floor(25.5) + 25 = 50, so
  // the ink starts at pixel 25, not 25.5; the division turns pixels into points.
  const auto centredOnPixels = [pixelsPerPoint](int outer, int inner) {
    return (std::floor((outer - inner) / 2.0f) + inner / 2.0f) / pixelsPerPoint;
  };
  ink->setPosition(centredOnPixels(picture->pixelWidth(), inkTarget_->pixelWidth()),
                   centredOnPixels(picture->pixelHeight(), inkTarget_->pixelHeight()));
  // The target's size in points is not a whole number of pixels: scaled so its pixels map one to one.
  ink->setScaleX(static_cast<float>(inkTarget_->pixelWidth()) / (ink->contentSize().width * pixelsPerPoint));
  ink->setScaleY(static_cast<float>(inkTarget_->pixelHeight()) /
                 (ink->contentSize().height * pixelsPerPoint));
  picture->begin();
  picture->drawNode(ink);
  picture->end();
  picture->saveToFile(attemptPictureName(session_->player(), session_->character(), attempt));
}

void CanvasLayer::loadArchive() {
  // The picture and the missing-picture note share this tag, so whichever stood here before goes
  // first.
  clearObject(kArchivePictureTag);
  const std::string path = engine::Files::instance().writableDirectory() +
                           attemptPictureName(session_->player(), session_->character(), archiveNum_);
  // The file of an attempt just saved may still be waiting to be written; reading too early could
  // miss it.
  engine::PendingWrites::waitFor(path);
  engine::Image image = engine::decodeImageFile(path);
  if (image.empty()) {
    engine::log("canvas: no readable picture %s; the paper is shown without ink", path.c_str());
    // Said on the paper, as on its thumbnail: along its top edge, leaving the
    // lower edge to the advice, over a plate that keeps it legible over replayed ink.
    const float s = geometry_.fixRate();
    engine::Label* note = missingPictureNote(geometry_.frameSize.width * 0.8f, 14 * s);
    if (!note) return;
    const engine::Size text{note->contentSize().width * note->scaleX(),
                            note->contentSize().height * note->scaleY()};
    const engine::Vec2 centre =
        geometry_.paperCentre() + engine::Vec2{0, geometry_.frameSize.height / 2 - 20 * s - text.height / 2};
    engine::Sprite* plate = engine::Sprite::create();
    plate->setTextureRect({0, 0, text.width + 16 * s, text.height + 8 * s});
    plate->setColor(kNotePlate);
    plate->setOpacity(215);
    plate->setPosition(centre);
    // As the plate's child, the note goes with it when the tag is cleared.
    plate->addChild(note);
    note->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
    addChild(plate, 100, kArchivePictureTag);
    return;
  }
  engine::Sprite* picture = engine::Sprite::createWithTexture(engine::Texture::create(std::move(image)));
  picture->setFlippedY(true);
  // saveScreenshot() centres the ink in the picture, so centring on the ink target puts it back
  // where it was written.
  picture->setPosition(geometry_.inkTargetCentre());
  addChild(picture, 100, kArchivePictureTag);
}
