#include "practice/archive_layer.h"
#include "app/records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/render/texture.h"
#include "practice/missing_picture_note.h"
#include "practice/shrunk_image.h"

namespace {

constexpr float kStampScale = 0.8f;
constexpr float kStampInset = 1;
constexpr float kScoreShift = 6;
// The note of a missing picture, in points per unit of fixRate: within the
// paper's 72.5 and centred on it, below the stamp and the digits.
constexpr float kMissingNoteWidth = 66;
constexpr float kMissingNoteFontSize = 8;

// Which of a grade's three stamps an attempt shows: spread over the attempts
// like a random pick, but the same on every build, so that a scripted session
// draws the same strip each time.
int variantOf(int player, int character, int attempt) {
  std::uint32_t mixed = static_cast<std::uint32_t>(attempt) * 2654435761u;
  mixed ^= static_cast<std::uint32_t>(character) * 40503u + static_cast<std::uint32_t>(player);
  mixed ^= mixed >> 15;
  mixed *= 2246822519u;
  mixed ^= mixed >> 13;
  return static_cast<int>(mixed % 3);
}

std::string formatted(const char* pattern, int a, int b = 0, int c = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b, c);
  return name;
}

}  // namespace

bool ArchiveLayer::init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
  if (!Layer::init() || !session) return false;
  session_ = std::move(session);
  geometry_ = geometry;
  return true;
}

void ArchiveLayer::make(int attempt) {
  attempt_ = attempt;
  playerNo_ = session_->player();
  characterNo_ = session_->character();
  const float s = geometry_.fixRate();
  // A score is 0..100; anything else in the store is damage and is shown clamped.
  const int score = std::clamp(session_->storedScore(attempt), 0, 100);

  engine::Sprite* frame = engine::Sprite::create("frame.png");
  frame->setScale(kThumbnailScale);
  addChild(frame, kFrameZ);

  ink_ = engine::Sprite::create();
  ink_->setFlippedY(true);
  addChild(ink_, kInkZ);

  grade_ = gradeOf(score);
  stampVariant_ = variantOf(playerNo_, characterNo_, attempt);
  engine::Sprite* stamp =
      engine::Sprite::create(formatted("stamp/stamp%d_%d.png", grade_, stampVariant_ + 1));
  // In the thumbnail's top right corner, its ring whole inside the frame; the
  // score beside it, left of centre.
  stamp->setScale(kStampScale);
  const float half = frame->contentSize().width * kThumbnailScale / 2;
  const float inset = half - stamp->contentSize().width * kStampScale / 2 - kStampInset * s;
  stamp->setPosition(inset, inset);
  addChild(stamp, kMarkZ);

  const int y = static_cast<int>(30 * s);
  const float left = -kScoreShift * s;
  if (score / 100 != 0) setScore(static_cast<int>(left - 10 * s), y, score / 100);
  if (score > 9) setScore(static_cast<int>(left), y, (score % 100) / 10);
  setScore(static_cast<int>(left + 10 * s), y, score % 10);
}

void ArchiveLayer::setScore(int x, int y, int digit) {
  engine::Sprite* sprite = engine::Sprite::create(formatted("score/score%d-2.png", std::abs(digit)));
  sprite->setScale(0.5f);
  sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
  addChild(sprite, kMarkZ);
}

bool ArchiveLayer::showInk(float pixelsPerPoint) {
  if (inkShown_ || !ink_) return inkShown_;
  if (pending_.valid()) {
    if (++framesReading_ < kFramesToRead) return false;
    const ReadInk read = pending_.get();
    if (read.shrunk.empty()) {
      engine::log("attempt %d: picture %s missing or unreadable, thumbnail shown without ink", attempt_,
                  picturePath_.c_str());
      showMissingNote();
      return false;
    }
    ink_->setTexture(engine::Texture::create(read.shrunk));
    // Shown as the stored picture would be at the thumbnail's scale, whatever its pixels now.
    const float shownPerPixel = kThumbnailScale / engine::Director::instance().contentScaleFactor();
    ink_->setScaleX(shownPerPixel * static_cast<float>(read.width) / ink_->contentSize().width);
    ink_->setScaleY(shownPerPixel * static_cast<float>(read.height) / ink_->contentSize().height);
    inkShown_ = true;
    return true;
  }
  if (inkTried()) return false;
  if (missingNote_) {
    removeChild(missingNote_, true);
    missingNote_ = nullptr;
  }
  picturePath_ =
      engine::Files::instance().writableDirectory() + attemptPictureName(playerNo_, characterNo_, attempt_);
  // A picture the judgement is still writing is finished here first: its pixels
  // are read back on this thread, so a worker waiting for it would wait on this
  // thread. In play it was written long before its thumbnail appears; in
  // headless runs, whose frames take no time and may go undrawn, waiting makes
  // the ink arrive in the same frame on every run.
  engine::PendingWrites::waitFor(picturePath_);
  writesBeforeRead_ = engine::PendingWrites::instance().completedWrites(picturePath_);
  inkTried_ = true;
  framesReading_ = 0;
  // Pixels of the screen per pixel of the stored picture, as the thumbnail shows it.
  const float reduction =
      kThumbnailScale * pixelsPerPoint / engine::Director::instance().contentScaleFactor();
  pending_ = std::async(std::launch::async, [path = picturePath_, reduction] {
    const engine::Image picture = engine::decodeImageFile(path);
    if (picture.empty()) return ReadInk{};
    const auto shrunkSide = [&](int side) {
      return std::max(1, static_cast<int>(std::ceil(side * reduction)));
    };
    return ReadInk{shrunkImage(picture, shrunkSide(picture.width), shrunkSide(picture.height)), picture.width,
                   picture.height};
  });
  return false;
}

bool ArchiveLayer::inkTried() const {
  // A missing picture may yet be written, once the disk has room.
  return inkTried_ && !(missingNote_ &&
                        engine::PendingWrites::instance().completedWrites(picturePath_) != writesBeforeRead_);
}

void ArchiveLayer::showMissingNote() {
  if (missingNote_) return;
  const float s = geometry_.fixRate();
  missingNote_ = missingPictureNote(kMissingNoteWidth * s, kMissingNoteFontSize * s);
  if (missingNote_) addChild(missingNote_, kInkZ);
}

void ArchiveLayer::dropInk() {
  if (!inkShown_) return;
  ink_->setTexture(static_cast<engine::Texture*>(nullptr));
  inkShown_ = false;
  inkTried_ = false;
}
