#pragma once

#include "engine/base/geometry.h"

// The layout values every scene computes when it is made: how much of the
// 320-point design width the screen shows, and where the visible centre is.
struct ScreenFit {
  float fixRate = 1;
  engine::Vec2 visibleCenter;
  engine::Vec2 visibleOrigin;
  engine::Size visibleSize;

  // Asks the director for the visible rectangle of the running view.
  static ScreenFit current();
  // The same values for a given visible rectangle.
  static ScreenFit of(engine::Vec2 visibleOrigin, engine::Size visibleSize);

  // A design position for the title's placement rule: horizontal positions
  // pulled towards the centre by fixRate; vertical ones stretched to the
  // visible height, and below the centre pulled towards it too.
  engine::Vec2 fixPoint(int x, int y) const;

  // The scale at which a full-screen picture of `picture` size, centred,
  // covers the visible rectangle: pictures shrink with fixRate, which leaves
  // bands on screens taller or wider than the picture. Never below 1.
  float coverScale(engine::Size picture) const;

  // The visible width measured against the width of the title's
  // "container.png" (the smaller over the larger): what the title stores as
  // "scale", and what the practice page lays its ink out by.
  float containerScale() const;
};

// Per side, the smaller of the two sizes divided by the larger (so at most 1).
engine::Size scaleMeasure(engine::Size a, engine::Size b);
