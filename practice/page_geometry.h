#pragma once

#include "app/screen_fit.h"
#include "engine/base/geometry.h"

// Where the practice page puts the paper and the character's grid, shared by
// the canvas, which draws on them, and tracing, which measures touches on them.
struct PageGeometry {
  ScreenFit fit;
  engine::Size frameSize;  // content size of "frame.png"

  // The running screen, with the paper frame measured from its picture.
  static PageGeometry current();
  // The visible rectangle the page is laid out in: the screen's own, except on
  // screens squarer than 3:4, where the paper would cover the banner; those
  // get the rectangle of a 3:4 screen of the same width about the visible
  // centre, and the page is shown smaller (pageScale) to fit.
  static ScreenFit pageFit();
  static float pageScale();

  float fixRate() const { return fit.fixRate; }
  // Paper centre: the visible centre lifted by H·20/480.
  engine::Vec2 paperCentre() const;
  // Where a point of the 480-unit stroke grid (y down) is shown, y up. The grid
  // terms are worked in double precision, as the distances measured from it are.
  engine::Vec2 gridPoint(double qx, double qy) const;
  // The grid point a page point shows: the inverse of gridPoint.
  engine::Vec2 gridOf(engine::Vec2 location) const;
  // The paper less a margin of 10·s on each side, edges included.
  bool inWritingArea(engine::Vec2 location) const;
  // Distance of a touch to a grid point, in single precision.
  float distanceToGrid(engine::Vec2 location, double qx, double qy) const;
};
