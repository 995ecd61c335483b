#include "practice/page_geometry.h"

#include <cmath>

#include "engine/sprite/sprite.h"

namespace {

constexpr float kSquarestPage = 4.0f / 3;  // height over width

}  // namespace

ScreenFit PageGeometry::pageFit() {
  const ScreenFit screen = ScreenFit::current();
  const engine::Size visible = screen.visibleSize;
  if (visible.width <= 0 || visible.height >= visible.width * kSquarestPage) return screen;
  const engine::Size page{visible.width, visible.width * kSquarestPage};
  return ScreenFit::of({screen.visibleOrigin.x, screen.visibleCenter.y - page.height / 2}, page);
}

float PageGeometry::pageScale() {
  return ScreenFit::current().visibleSize.height / pageFit().visibleSize.height;
}

PageGeometry PageGeometry::current() {
  PageGeometry geometry;
  geometry.fit = pageFit();
  if (engine::Sprite* frame = engine::Sprite::create("frame.png")) geometry.frameSize = frame->contentSize();
  return geometry;
}

engine::Vec2 PageGeometry::paperCentre() const {
  return {fit.visibleCenter.x, fit.visibleCenter.y + fit.visibleSize.height * 20 / 480};
}

engine::Vec2 PageGeometry::gridPoint(double qx, double qy) const {
  const double s = fit.fixRate;
  const double x = fit.visibleCenter.x - 118 * s + qx * 0.49 * s;
  const double y =
      fit.visibleCenter.y - 118 * s + (236 - qy * 0.49) * s + fit.visibleSize.height * 20.0 / 480;
  return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 PageGeometry::gridOf(engine::Vec2 location) const {
  const double s = fit.fixRate;
  const double qx = (location.x - fit.visibleCenter.x + 118 * s) / (0.49 * s);
  const double qy =
      (236 - (location.y - fit.visibleCenter.y + 118 * s - fit.visibleSize.height * 20.0 / 480) / s) / 0.49;
  return {static_cast<float>(qx), static_cast<float>(qy)};
}

bool PageGeometry::inWritingArea(engine::Vec2 location) const {
  const float s = fit.fixRate;
  const engine::Vec2 centre = paperCentre();
  const float halfWidth = (frameSize.width - 20 * s) / 2, halfHeight = (frameSize.height - 20 * s) / 2;
  return location.x >= fit.visibleCenter.x - halfWidth && location.x <= fit.visibleCenter.x + halfWidth &&
         location.y >= centre.y - halfHeight && location.y <= centre.y + halfHeight;
}

float PageGeometry::distanceToGrid(engine::Vec2 location, double qx, double qy) const {
  const engine::Vec2 expected = gridPoint(qx, qy);
  const float dx = location.x - expected.x, dy = location.y - expected.y;
  return std::sqrt(dx * dx + dy * dy);
}
