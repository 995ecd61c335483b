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
// pictures nor drops and reloads them. Thumbnails are made up to the larger
// distance and let go a slot beyond it.
constexpr float kPrefetchSlots = 1;
constexpr float kKeepSlots = 3;
constexpr float kLetGoSlots = kKeepSlots + 1;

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
  for (int attempt = range.first; attempt <= range.last; ++attempt) attempts_.push_back(attempt);
  buildNearWindow();
}

void ArchiveScrollLayer::makeArchive(int attempt) {
  for (const auto& [index, thumbnail] : built_)
    thumbnail->setPosition(thumbnail->position() + engine::Vec2{slotWidth(), 0});
  attempts_.push_back(attempt);
  buildNearWindow();
}

float ArchiveScrollLayer::slotX(int index) const {
  return 35 * geometry_.fixRate() +
         slotWidth() * static_cast<float>(static_cast<int>(attempts_.size()) - 1 - index);
}

float ArchiveScrollLayer::outsideWindow(int index, const engine::Rect& shown) const {
  const float x = slotX(index), half = slotWidth() / 2;
  return std::max({0.0f, shown.minX() - (x + half), (x - half) - shown.maxX()});
}

void ArchiveScrollLayer::buildNearWindow() {
  const engine::Rect shown = window();
  for (auto it = built_.begin(); it != built_.end();) {
    ArchiveLayer* thumbnail = it->second;
    // A thumbnail whose ink is on its way is let go once the ink lands, so no frame waits for the worker.
    if (outsideWindow(it->first, shown) > kLetGoSlots * slotWidth() && !thumbnail->inkLoading()) {
      removeChild(thumbnail, true);
      it = built_.erase(it);
    } else {
      ++it;
    }
  }
  const int count = static_cast<int>(attempts_.size());
  if (count == 0) return;
  // Slots run right to left with the index; those within reach form one run of indices.
  const float reach = kKeepSlots * slotWidth(), left = 35 * geometry_.fixRate() - slotWidth() / 2;
  const float nearest = static_cast<float>(count - 1) - (shown.maxX() + reach - left) / slotWidth();
  const float farthest =
      static_cast<float>(count - 1) - (shown.minX() - reach - left - slotWidth()) / slotWidth();
  const auto clamped = [count](float index) {
    return static_cast<int>(std::clamp(index, -1.0f, static_cast<float>(count)));
  };
  const int from = std::max(0, clamped(std::floor(nearest)));
  const int to = std::min(count - 1, clamped(std::ceil(farthest)));
  for (int index = from; index <= to; ++index)
    if (!built_.contains(index) && outsideWindow(index, shown) <= reach) addThumbnail(index);
}

void ArchiveScrollLayer::addThumbnail(int index) {
  ArchiveLayer* thumbnail = ArchiveLayer::create(session_, geometry_);
  if (!thumbnail) return;
  const int attempt = attempts_[static_cast<std::size_t>(index)];
  thumbnail->setAnchorPoint({0, 0});
  thumbnail->setPosition(slotX(index), 35 * geometry_.fixRate());
  thumbnail->make(attempt);
  // A damaged count can bring attempt numbers near the int limit, where no tag is left.
  const int tag = attempt <= std::numeric_limits<int>::max() - kTagBase ? kTagBase + attempt : kNoTag;
  // Neighbours overlap a little: the newer is drawn over the older wherever they were made.
  addChild(thumbnail, index, tag);
  built_.emplace(index, thumbnail);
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
  buildNearWindow();
  const engine::Rect shown = window();
  ArchiveLayer* next = nullptr;
  float nextDistance = kPrefetchSlots * slotWidth();
  for (const auto& [index, thumbnail] : built_) {
    // Ink started a few frames ago lands now; one picture is started a frame.
    if (thumbnail->inkLoading()) thumbnail->showInk(pixelsPerPoint());
    const float outside = outsideWindow(index, shown);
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
  for (const auto& [index, thumbnail] : built_) {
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
  return onTap_ && !attempts_.empty() && windowContains(touch.location);
}

void ArchiveScrollLayer::touchEnded(const engine::Touch& touch) {
  if (touch.location.distance(touch.startLocation) >= kTapSlop) return;
  const int attempt = attemptAt(touch.location);
  if (attempt <= 0 || !onTap_) return;
  // The page may rebuild the strip in answer; the call must not run on a freed copy.
  const TapCallback tap = onTap_;
  tap(attempt);
}
