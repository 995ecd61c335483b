#pragma once

#include <functional>
#include <memory>

#include "engine/base/geometry.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "practice/archive_layer.h"
#include "practice/page_geometry.h"
#include "practice/practice_session.h"

// The content of the attempt strip: one ArchiveLayer per stored attempt of the
// session's player and character, the newest on the left, one slot of 70·s each.
// It is the container of the page's horizontal scroll view.
//
// Thumbnail ink is read lazily on a worker, one picture per frame, those in the scroll
// view's window first; ink far outside the window is freed again, so memory
// stays flat however many attempts are stored.
//
// A tap on a thumbnail (the touch ends less than 10 points from where it
// began) reports that thumbnail's attempt number; a drag only scrolls.
class ArchiveScrollLayer : public engine::Layer {
 public:
  using TapCallback = std::function<void(int attempt)>;

  static ArchiveScrollLayer* create(std::shared_ptr<const PracticeSession> session,
                                    const PageGeometry& geometry) {
    return engine::create<ArchiveScrollLayer>(std::move(session), geometry);
  }
  bool init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry);

  // Adds the thumbnails of all stored attempts. A stored count beyond
  // kMaxAttempts is checked against the records present (one log line).
  void load();
  // Moves every thumbnail one slot right and adds that attempt's at the left.
  void makeArchive(int attempt);

  // Number of thumbnails in the strip; the page sizes the scroll range by it.
  int thumbnailCount() const { return thumbnailCount_; }
  // Width of one slot, 70·s.
  float slotWidth() const { return 70 * geometry_.fixRate(); }
  // How high above the strip's bottom a thumbnail draws (its stamp reaches
  // above the frame): the least window height that shows it whole.
  float drawnHeight() const;

  void setTapCallback(TapCallback callback) { onTap_ = std::move(callback); }
  // The attempt whose thumbnail is drawn under a world point inside the
  // scroll view's window, or 0.
  int attemptAt(engine::Vec2 world) const;

  void update(float dt) override;

  static constexpr int kTagBase = 600;
  static constexpr int kMaxAttempts = 2000;
  static constexpr float kTapSlop = 10;

 private:
  struct Range {
    int first = 1, last = 0;
  };
  Range storedAttempts() const;
  void addThumbnail(int attempt, int slot);
  bool touchBegan(const engine::Touch& touch);
  void touchEnded(const engine::Touch& touch);
  bool windowContains(engine::Vec2 world) const;
  // The scroll view's window (or the visible screen) in this layer's coordinates.
  engine::Rect window() const;

  std::shared_ptr<const PracticeSession> session_;
  PageGeometry geometry_;
  int thumbnailCount_ = 0;
  TapCallback onTap_;
  engine::Ptr<engine::TouchListener> touchListener_;
};
