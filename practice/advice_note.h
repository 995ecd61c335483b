#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/text/label.h"
#include "practice/page_geometry.h"
#include "practice/stroke_advice.h"

// The advice after a judgement, on the paper: its words on a plate along the
// paper's lower edge, clear of the stamp and the score above the paper and of
// the strip below it, and, for a mistake, a ring round the stroke's number disc
// on the guide and another where the stroke goes wrong. Its children stand in
// page coordinates, so it is added to the page at (0, 0).
class AdviceNote : public engine::Node {
 public:
  // `floor`: the plate's lower edge stays at or above this height (the miss
  // label may already hang on the paper's margin there).
  static AdviceNote* create(const StrokeAdvice& advice, int character, const PageGeometry& geometry,
                            float floor);
  bool init(const StrokeAdvice& advice, int character, const PageGeometry& geometry, float floor);

  engine::Label* words() const { return words_; }
  engine::Node* plate() const { return plate_; }
  // The rings, or null for praise; the mark's ring also where the disc's already shows the place.
  engine::Node* discRing() const { return discRing_; }
  engine::Node* markRing() const { return markRing_; }

 private:
  engine::Label* words_ = nullptr;
  engine::Node* plate_ = nullptr;
  engine::Node* discRing_ = nullptr;
  engine::Node* markRing_ = nullptr;
};
