#pragma once

#include "engine/core/node.h"
#include "engine/sprite/sprite.h"
#include "practice/guide_discs.h"
#include "practice/model_strokes.h"
#include "practice/page_geometry.h"

// Where the next stroke begins, shown softly while the player writes: a faint
// glow in the stroke's guide colour at its start and its number disc. It
// listens to no touch, so it never stands in the way of one.
class StartMarker : public engine::Node {
 public:
  static StartMarker* create(const PageGeometry& geometry) { return engine::create<StartMarker>(geometry); }
  bool init(const PageGeometry& geometry);

  // The strokes of the character on the page from now on.
  void load(int character);
  // Marks the start of stroke `index` (0-based); a stroke the character lacks hides the marker.
  void show(int index);
  void hide() { setVisible(false); }
  int shownStroke() const { return isVisible() ? shown_ : -1; }
  engine::Vec2 shownAt() const { return glow_->position(); }

 private:
  PageGeometry geometry_;
  int character_ = 0;
  ModelStrokes model_;
  GuideDiscs discs_;
  engine::Sprite* glow_ = nullptr;
  engine::Sprite* disc_ = nullptr;
  int shown_ = -1;
};
