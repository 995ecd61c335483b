#include "practice/archive_scroll_layer.h"
#include "app/records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"

namespace {

// Ink is decoded for thumbnails up to this many slots outside the window, and
// freed beyond the larger distance, so that a small scroll neither waits for
// pictures nor drops and reloads them.
constexpr float kPrefetchSlots = 1;
constexpr float kKeepSlots = 3;

float pixelsPerPoint() {
  const engine::View* view = engine::Director::instance().view();
  if (!view) return 1;
  const engine::Affine toPixels = view->designToPixels();
  return toPixels.apply({1, 0}).distance(toPixels.apply({0, 0}));
}

engine::Rect boundsOf(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
  const engine::Vec2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
  return {low, {high.x - low.x, high.y - low.y}};
}

// The union of what a thumbnail draws, in its own coordinates.
engine::Rect drawnBounds(const ArchiveLayer& thumbnail) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const engine::Node* child : thumbnail.children()) {
    const engine::Rect box = child->boundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) continue;
    minX = std::min(minX, box.minX()), minY = std::min(minY, box.minY());
    maxX = std::max(maxX, box.maxX()), maxY = std::max(maxY, box.maxY());
  }
  if (minX > maxX) return {};
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}

std::string picturePath(int player, int character, int attempt) {
  return engine::Files::instance().writableDirectory() + attemptPictureName(player, character, attempt);
}

}  // namespace

bool ArchiveScrollLayer::init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
  if (!Layer::init() || !session) return false;
  session_ = std::move(session);
  geometry_ = geometry;
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
  touchListener_->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
  engine::Director::instance().events().addTouchListener(touchListener_.get(), this);
  scheduleUpdate();
  return true;
}

ArchiveScrollLayer::Range ArchiveScrollLayer::storedAttempts() const {
  const int player = session_->player(), character = session_->character();
  const int stored = session_->storedAttemptCount();
  if (stored <= kMaxAttempts) return {1, std::max(stored, 0)};
  // A count this high is more likely damage than practice: believe it only
  // if its latest attempt left records, else show what was really written.
  const auto recorded = [&](int attempt) {
    return session_->hasStoredScore(attempt) ||
           engine::Files::exists(picturePath(player, character, attempt));
  };
  Range range;
  if (recorded(stored)) {
    range = {stored - kMaxAttempts + 1, stored};
  } else {
    range.last = 0;
    while (range.last < kMaxAttempts && recorded(range.last + 1)) ++range.last;
  }
  engine::log(
      "stored attempt count %d of player %d at character %d is beyond the strip; showing attempts %d to %d",
      stored, player, character, range.first, range.last);
  return range;
}

void ArchiveScrollLayer::load() {
  const Range range = storedAttempts();
  for (int attempt = range.first; attempt <= range.last; ++attempt)
    addThumbnail(attempt, range.last - attempt);
}

void ArchiveScrollLayer::makeArchive(int attempt) {
  for (engine::Node* child : children()) child->setPosition(child->position() + engine::Vec2{slotWidth(), 0});
  addThumbnail(attempt, 0);
}

void ArchiveScrollLayer::addThumbnail(int attempt, int slot) {
  ArchiveLayer* thumbnail = ArchiveLayer::create(session_, geometry_);
  if (!thumbnail) return;
  thumbnail->setAnchorPoint({0, 0});
  thumbnail->setPosition(35 * geometry_.fixRate() + slotWidth() * static_cast<float>(slot),
                         35 * geometry_.fixRate());
  thumbnail->make(attempt);
  // A damaged count can bring attempt numbers near the int limit, where no tag is left.
  const int tag = attempt <= std::numeric_limits<int>::max() - kTagBase ? kTagBase + attempt : kNoTag;
  addChild(thumbnail, 0, tag);
  ++thumbnailCount_;
}

float ArchiveScrollLayer::drawnHeight() const {
  // The stamp stands inside the frame's corner; the digits may reach above it.
  const float digitTop =
      30 * geometry_.fixRate() + engine::Sprite::create("score/score0-2.png")->contentSize().height / 4;
  const float frameTop = geometry_.frameSize.height * ArchiveLayer::kThumbnailScale / 2;
  return 35 * geometry_.fixRate() + std::max(digitTop, frameTop);
}

engine::Rect ArchiveScrollLayer::window() const {
  if (const auto* view = dynamic_cast<const engine::ScrollView*>(parent())) {
    const engine::Size size = view->viewSize();
    return boundsOf(convertToNodeSpace(view->convertToWorldSpace({0, 0})),
                    convertToNodeSpace(view->convertToWorldSpace({size.width, size.height})));
  }
  const engine::Director& director = engine::Director::instance();
  const engine::Vec2 origin = director.visibleOrigin();
  const engine::Size size = director.visibleSize();
  return boundsOf(convertToNodeSpace(origin),
                  convertToNodeSpace(origin + engine::Vec2{size.width, size.height}));
}

bool ArchiveScrollLayer::windowContains(engine::Vec2 world) const {
  if (const auto* view = dynamic_cast<const engine::ScrollView*>(parent())) return view->viewContains(world);
  return true;
}

void ArchiveScrollLayer::update(float) {
  const engine::Rect shown = window();
  const float half = slotWidth() / 2;
  ArchiveLayer* next = nullptr;
  float nextDistance = kPrefetchSlots * slotWidth();
  for (engine::Node* child : children()) {
    auto* thumbnail = dynamic_cast<ArchiveLayer*>(child);
    if (!thumbnail) continue;
    // Ink started a few frames ago lands now; one picture is started a frame.
    if (thumbnail->inkLoading()) thumbnail->showInk(pixelsPerPoint());
    const float x = thumbnail->position().x;
    // How far the slot lies outside the window; 0 when any of it is inside.
    const float outside = std::max({0.0f, shown.minX() - (x + half), (x - half) - shown.maxX()});
    if (outside > kKeepSlots * slotWidth()) {
      thumbnail->dropInk();
      continue;
    }
    if (!thumbnail->inkTried() && outside <= nextDistance) {
      next = thumbnail;
      nextDistance = outside;
    }
  }
  // Nearest the window first.
  if (next) next->showInk(pixelsPerPoint());
}

int ArchiveScrollLayer::attemptAt(engine::Vec2 world) const {
  if (!windowContains(world)) return 0;
  int found = 0;
  float nearest = std::numeric_limits<float>::max();
  for (const engine::Node* child : children()) {
    const auto* thumbnail = dynamic_cast<const ArchiveLayer*>(child);
    if (!thumbnail) continue;
    const engine::Vec2 local = thumbnail->convertToNodeSpace(world);
    // Neighbouring thumbnails overlap a little; the one whose centre is nearer wins.
    if (drawnBounds(*thumbnail).contains(local) && std::abs(local.x) < nearest) {
      nearest = std::abs(local.x);
      found = thumbnail->attempt();
    }
  }
  return found;
}

bool ArchiveScrollLayer::touchBegan(const engine::Touch& touch) {
  return onTap_ && thumbnailCount_ > 0 && windowContains(touch.location);
}

void ArchiveScrollLayer::touchEnded(const engine::Touch& touch) {
  if (touch.location.distance(touch.startLocation) >= kTapSlop) return;
  const int attempt = attemptAt(touch.location);
  if (attempt <= 0 || !onTap_) return;
  // The page may rebuild the strip in answer; the call must not run on a freed copy.
  const TapCallback tap = onTap_;
  tap(attempt);
}
