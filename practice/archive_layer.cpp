#include "practice/archive_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/screen_fit.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/render/texture.h"
#include "practice/shrunk_image.h"

namespace {

// The frame picture is drawn for a 260-point paper; a thumbnail shows it 72.5 points wide.
constexpr float kThumbnailScale = 72.5f / 260;

int gradeOf(int score) {
  if (score >= 85) return 1;
  if (score >= 65) return 2;
  return 3;
}

int randomVariant() {
  static std::minstd_rand engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 2)(engine);
}

std::string formatted(const char* pattern, int a, int b = 0, int c = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b, c);
  return name;
}

}  // namespace

bool ArchiveLayer::init() {
  if (!Layer::init()) return false;
  fixRate_ = ScreenFit::current().fixRate;
  playerNo_ = SaveData::loadInt(save_keys::player());
  characterNo_ = SaveData::loadInt(save_keys::character());
  return true;
}

void ArchiveLayer::make(int attempt) {
  attempt_ = attempt;
  const float s = fixRate_;
  // A score is 0..100; anything else in the store is damage and is shown clamped.
  const int score =
      std::clamp(SaveData::loadInt(save_keys::attemptScore(playerNo_, characterNo_, attempt)), 0, 100);

  engine::Sprite* frame = engine::Sprite::create("frame.png");
  frame->setScale(kThumbnailScale);
  addChild(frame, kFrameZ);

  ink_ = engine::Sprite::create();
  ink_->setFlippedY(true);
  addChild(ink_, kInkZ);

  grade_ = gradeOf(score);
  stampVariant_ = randomVariant();
  engine::Sprite* stamp =
      engine::Sprite::create(formatted("stamp/stamp%d_%d.png", grade_, stampVariant_ + 1));
  stamp->setPosition(ScreenFit::current().visibleSize.width * 25 / 320, 30 * s);
  addChild(stamp, kMarkZ);

  const int y = static_cast<int>(30 * s);
  if (score / 100 != 0) setScore(static_cast<int>(-10 * s), y, score / 100);
  if (score > 9) setScore(0, y, (score % 100) / 10);
  setScore(static_cast<int>(10 * s), y, score % 10);
}

void ArchiveLayer::setScore(int x, int y, int digit) {
  engine::Sprite* sprite = engine::Sprite::create(formatted("score/score%d-2.png", std::abs(digit)));
  sprite->setScale(0.5f);
  sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
  addChild(sprite, kMarkZ);
}

bool ArchiveLayer::showInk(float pixelsPerPoint) {
  if (inkShown_ || inkTried_ || !ink_) return inkShown_;
  const std::string path = engine::Files::instance().writableDirectory() +
                           formatted("paper%d_%d_%d.png", playerNo_, characterNo_, attempt_);
  // Still being written: come back in a later frame rather than wait for the disk.
  if (engine::PendingWrites::instance().isPending(path)) return false;
  inkTried_ = true;
  const engine::Image picture = engine::decodeImageFile(path);
  if (picture.empty()) {
    engine::log("attempt %d: picture %s missing or unreadable, thumbnail shown without ink", attempt_,
                path.c_str());
    return false;
  }
  const float contentScale = engine::Director::instance().contentScaleFactor();
  const float shownWidth = picture.width / contentScale * fixRate_ * kThumbnailScale;
  const float shownHeight = picture.height / contentScale * fixRate_ * kThumbnailScale;
  const int width = std::max(1, static_cast<int>(std::ceil(shownWidth * pixelsPerPoint)));
  const int height = std::max(1, static_cast<int>(std::ceil(shownHeight * pixelsPerPoint)));
  ink_->setTexture(engine::Texture::create(shrunkImage(picture, width, height)));
  ink_->setScaleX(shownWidth / ink_->contentSize().width);
  ink_->setScaleY(shownHeight / ink_->contentSize().height);
  inkShown_ = true;
  return true;
}

void ArchiveLayer::dropInk() {
  if (!inkShown_) return;
  ink_->setTexture(static_cast<engine::Texture*>(nullptr));
  inkShown_ = false;
  inkTried_ = false;
}
