#pragma once

#include "app/screen_fit.h"
#include "engine/base/geometry.h"
#include "practice/page_geometry.h"

// Where every part of the practice page stands, worked out once from the
// page's geometry (its visible rectangle, paper and retry button) and the
// sizes of the other pictures, so that the banner,
// the band above the paper (count, model, score), the paper, the side
// buttons, the guide button and the strip below (retry and thumbnails) never
// cover one another on any screen from 9:21 to 3:4. Rectangles are in page
// coordinates, origin at the lower left corner.
//
// The paper stays where the page's stroke grid puts it (the visible centre
// lifted by H·20/480). The banner and the back button hang from the visible
// top: the screen-fitting rule for points above the centre stretches design
// heights to the visible height from the design bottom, which on a 3:4 screen
// would leave a band of paper above the banner.
struct PageLayout {
  // Content sizes of the pictures the page is built of, beside the paper and
  // the retry button the geometry holds.
  struct Pictures {
    engine::Size banner;          // "back2.png"
    engine::Size back;            // "backBtn.png"
    engine::Size sideButton;      // "btn_left.png" (and "btn_right.png")
    engine::Size guide;           // "guideBtn.png"
    engine::Size digit;           // "score/score0_1.png", one digit of the score
    engine::Size thumbnailDigit;  // "score/score0-2.png", a digit of a thumbnail's score
  };

  ScreenFit fit;
  engine::Rect banner, back, paper, band;
  // The remaining-time caption and counter, side by side at the band's left.
  engine::Rect caption, counter;
  // The model picture, square, in the band's middle; its side may be 0 where
  // the band leaves no room.
  engine::Rect model;
  // Room for the score of up to three digits at the band's right; the digits
  // stand digitAdvance apart, at digitScale times their picture's size.
  engine::Rect score;
  float digitScale = 1;
  float digitAdvance = 0;
  // The side buttons beside the paper and the guide button below the next
  // one, shrunk to the room beside the paper: buttonScale.
  engine::Rect previous, next, guide;
  float buttonScale = 1;
  float guideScale = 1;
  // The retry button and the window the thumbnails scroll in, one row.
  engine::Rect retry, strip;

  static PageLayout of(const PageGeometry& geometry, const Pictures& pictures);
  // With the pictures measured.
  static PageLayout of(const PageGeometry& geometry);

  // The centre of digit `index` of a score of `digits` digits, counted from the left.
  engine::Vec2 digitCentre(int index, int digits) const;
};
