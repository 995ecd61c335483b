#pragma once

#include <functional>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "practice/archive_layer.h"

// The content of the attempt strip: one ArchiveLayer per stored attempt of the
// stored player and character, the newest on the left, one slot of 70·s each.
// It sits in the page's horizontal scroll view.
//
// Thumbnail ink is decoded lazily, one picture per frame, those in the scroll
// view's window first; ink far outside the window is freed again, so memory
// does not grow with the number of attempts.
//
// A tap on a thumbnail (the touch ends less than 10 points from where it
// began) reports that thumbnail's attempt number; a drag only scrolls.
class ArchiveScrollLayer : public engine::Layer {
 public:
  using TapCallback = std::function<void(int attempt)>;

  static ArchiveScrollLayer* create() { return engine::create<ArchiveScrollLayer>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Adds the thumbnails of all stored attempts. A stored count beyond what is
  // plausible is bounded by the records present and kMaxAttempts (one log line).
  void load();
  // Moves every thumbnail one slot right and adds that attempt's at the left.
  void makeArchive(int attempt);

  // Number of thumbnails in the strip; the page sizes the scroll range by it.
  int thumbnailCount() const { return thumbnailCount_; }
  // Width of one slot, 70·s.
  float slotWidth() const;

  void setTapCallback(TapCallback callback) { onTap_ = std::move(callback); }
  // The attempt whose thumbnail is drawn under a world point (inside the
  // scroll view's window), or 0.
  int attemptAt(engine::Vec2 world) const;

  void update(float dt) override;

  static constexpr int kTagBase = 600;
  static constexpr int kMaxAttempts = 5000;
  static constexpr float kTapSlop = 10;

 private:
  bool touchBegan(const engine::Touch& touch);
  void touchEnded(const engine::Touch& touch);
  bool isInWindow(const ArchiveLayer& thumbnail, float margin) const;
  int storedAttemptCount() const;

  int characterNo_ = 0;
  int playerNo_ = 0;
  float fixRate_ = 1;
  int thumbnailCount_ = 0;
  TapCallback onTap_;
  engine::Ptr<engine::TouchListener> touchListener_;
};
