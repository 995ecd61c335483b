#pragma once

#include "app/screen_fit.h"
#include "engine/base/geometry.h"

// The practice page's layout, worked out once per page from the screen and
// the sizes of the pictures it is built of, and handed to every part of the
// page (panel, canvas, strip, thumbnails), so that none works it out again.
struct PageGeometry {
  // The running screen's own visible rectangle.
  ScreenFit screen;
  // The visible rectangle the page is laid out in: the screen's own, except on
  // screens squarer than 3:4, where the paper would cover the banner; those
  // get the rectangle of a 3:4 screen of the same width about the visible
  // centre, and the page is shown smaller (pageScale) to fit.
  ScreenFit fit;
  // How much smaller than laid out the page is shown: 1 but on squarer screens.
  float pageScale = 1;
  engine::Size frameSize;        // content size of "frame.png"
  engine::Size retryButtonSize;  // content size of "saikaiBtn.png"
  // The screen measured against the title's container picture (what the
  // title stores as "scale"); the ink target and attempt pictures grow by it.
  float screenScale = 1;

  // The running screen, with the pictures' sizes read from the pictures.
  static PageGeometry current();
  // The layout for a screen and the pictures' sizes.
  static PageGeometry of(const ScreenFit& screen, engine::Size frameSize, engine::Size retryButtonSize,
                         float screenScale);

  float fixRate() const { return fit.fixRate; }
  // How far the paper stands above the visible centre: H·20/480.
  float paperLift() const { return static_cast<float>(paperLiftPrecise()); }
  // Paper centre: the visible centre lifted by paperLift.
  engine::Vec2 paperCentre() const;
  float paperTop() const { return paperCentre().y + frameSize.height / 2; }
  float paperBottom() const { return paperCentre().y - frameSize.height / 2; }

  // Height of the strip's scroll window before the thumbnails' marks are
  // counted: the retry button's height and 20 points.
  float stripHeight() const { return retryButtonSize.height + 20; }
  // Width of the strip's scroll window: from right of the retry button to the visible right edge.
  float stripWidth() const;

  // Where a point of the 480-unit stroke grid (y down) is shown, y up. The grid
  // terms are worked in double precision and rounded to single precision at the end.
  engine::Vec2 gridPoint(double qx, double qy) const;
  // The grid point shown at a page location: the inverse of gridPoint.
  engine::Vec2 toGrid(engine::Vec2 location) const;
  // The paper less a margin of 10·s on each side, edges included.
  bool inWritingArea(engine::Vec2 location) const;
  // Distance of a touch to a grid point, in single precision.
  float distanceToGrid(engine::Vec2 location, double qx, double qy) const;

  // The off-screen target the ink is laid in: its size (truncated to whole
  // points), its centre, and its lower left corner (not truncated).
  engine::Size inkTargetSize() const;
  engine::Vec2 inkTargetCentre() const;
  engine::Vec2 inkTargetCorner() const;
  // Size of a stored attempt picture.
  engine::Size pictureSize() const;

  // Width and height the ink target has beyond the paper frame, in units of
  // screenScale, and how far its centre stands left of the centre line.
  struct InkCase {
    int xval, yval, shiftX;
  };
  static InkCase inkCaseFor(float visibleWidth);
  // Extra width and height of an attempt picture beyond the paper frame.
  struct PictureCase {
    int extraWidth, extraHeight;
  };
  static PictureCase pictureCaseFor(float visibleWidth);

 private:
  engine::Size inkTargetExtent() const;
  // paperLift in double precision, for the grid terms.
  double paperLiftPrecise() const { return fit.visibleSize.height * 20.0 / 480; }
};
