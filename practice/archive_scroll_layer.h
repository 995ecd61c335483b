#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "practice/archive_layer.h"
#include "practice/page_geometry.h"
#include "practice/practice_session.h"

// The content of the attempt strip: a slot of 70·s for each stored attempt of
// the session's player and character, the newest on the left. It is the
// container of the page's horizontal scroll view.
//
// Only the slots in or near the scroll view's window hold a thumbnail (an
// ArchiveLayer), made as they come near and let go as they move far away, so
// that building the page, and every frame, costs the same whether a few
// attempts are stored or thousands. Thumbnail ink is read lazily on a worker,
// one picture per frame, those in the window first; ink outside the window is
// freed again, so memory stays flat too.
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

  // Gives every stored attempt its slot, and the slots near the window their
  // thumbnails. A stored count beyond kMaxAttempts is checked against the
  // records present (one log line).
  void load();
  // Moves every slot one right and gives that attempt the slot at the left.
  void makeArchive(int attempt);

  // Number of slots in the strip; the page sizes the scroll range by it.
  int thumbnailCount() const { return static_cast<int>(attempts_.size()); }
  // Width of one slot, 70·s.
  float slotWidth() const { return 70 * geometry_.fixRate(); }
  // How high above the strip's bottom a thumbnail draws (its stamp reaches
  // above the frame): the least window height that shows it whole.
  float drawnHeight() const;

  void setTapCallback(TapCallback callback) { onTap_ = std::move(callback); }
  // The attempt whose thumbnail is drawn under a world point inside the
  // scroll view's window, or 0.
  int attemptAt(engine::Vec2 world) const;

  // Makes and lets go of thumbnails as the window moves, and reads their ink.
  void update(float dt) override;

  static constexpr int kTagBase = 600;
  static constexpr int kMaxAttempts = 2000;
  static constexpr float kTapSlop = 10;

 private:
  struct Range {
    int first = 1, last = 0;
  };
  Range storedAttempts() const;
  // Gives the thumbnail to the slots near the window that have none, and takes
  // it from those far outside it.
  void buildNearWindow();
  void addThumbnail(int index);
  float slotX(int index) const;
  // How far the slot of `index` lies outside the window; 0 when any of it is inside.
  float outsideWindow(int index, const engine::Rect& shown) const;
  bool touchBegan(const engine::Touch& touch);
  void touchEnded(const engine::Touch& touch);
  bool windowContains(engine::Vec2 world) const;
  // The scroll view's window (or the visible screen) in this layer's coordinates.
  engine::Rect window() const;

  std::shared_ptr<const PracticeSession> session_;
  PageGeometry geometry_;
  // The attempt of each slot, oldest first: index i stands in slot size − 1 − i.
  std::vector<int> attempts_;
  // The thumbnails made, by index; a thumbnail's draw order follows its index.
  std::map<int, ArchiveLayer*> built_;
  TapCallback onTap_;
  engine::Ptr<engine::TouchListener> touchListener_;
};
