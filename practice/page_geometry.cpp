/*
 * Computes where the practice page, its paper, its ink target and its saved picture lie, and
 * converts between page points and the character grid. of derives the page's fit and scale from
 * the screen, and the other methods calculate from those stored values on demand. gridPoint and
 * toGrid are inverses and must change together.
 */
#include "practice/page_geometry.h"

#include <cmath>

#include "engine/sprite/sprite.h"

namespace {

constexpr float kSquarestPage = 4.0f / 3;  // height over width

// Keeps the screen's fit unless it is squarer than 4:3. A 600 by 600 screen gets a page of 600 by
// 800 about the same centre, so it overhangs by 100 above and below until pageScale shrinks it.
ScreenFit pageFitOf(const ScreenFit& screen) {
  const engine::Size visible = screen.visibleSize;
  if (visible.width <= 0 || visible.height >= visible.width * kSquarestPage) return screen;
  const engine::Size page{visible.width, visible.width * kSquarestPage};
  return ScreenFit::of({screen.visibleOrigin.x, screen.visibleCenter.y - page.height / 2}, page);
}

// A picture that cannot be loaded counts as having zero size.
engine::Size sizeOf(const char* picture) {
  const engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite->contentSize() : engine::Size{};
}

}  // namespace

PageGeometry PageGeometry::current() {
  const ScreenFit screen = ScreenFit::current();
  return of(screen, sizeOf("frame.png"), sizeOf("saikaiBtn.png"), screen.containerScale());
}

PageGeometry PageGeometry::of(const ScreenFit& screen, engine::Size frameSize, engine::Size retryButtonSize,
                              float screenScale) {
  PageGeometry geometry;
  geometry.screen = screen;
  geometry.fit = pageFitOf(screen);
  // For that 600 by 600 screen this is 600 / 800 = 0.75; it is 1 when the page is the screen
  // itself or has no height.
  geometry.pageScale =
      geometry.fit.visibleSize.height > 0 ? screen.visibleSize.height / geometry.fit.visibleSize.height : 1;
  geometry.frameSize = frameSize;
  geometry.retryButtonSize = retryButtonSize;
  geometry.screenScale = screenScale;
  return geometry;
}

engine::Vec2 PageGeometry::paperCentre() const {
  return {fit.visibleCenter.x, fit.visibleCenter.y + paperLift()};
}

// The width left to the right of the retry button, in whole points. With the origin at 0, a width
// of 320, fixRate 1 and a button 40 wide, the button ends at 40 and 280 remain.
float PageGeometry::stripWidth() const {
  const float retryRight =
      fit.visibleOrigin.x + (fit.visibleSize.width * 20 / 320) * fit.fixRate + retryButtonSize.width / 2;
  return std::trunc(fit.visibleSize.width - retryRight);
}

// The grid's y runs down and the page's runs up, hence 236 minus the scaled y. At fixRate 1 a unit
// is 0.49 points, so unit 240.8 falls about 118 points in, on the paper's centre. The sums stay in
// double until the final cast.
engine::Vec2 PageGeometry::gridPoint(double qx, double qy) const {
  const double s = fit.fixRate;
  const double x = fit.visibleCenter.x - 118 * s + qx * 0.49 * s;
  const double y = fit.visibleCenter.y - 118 * s + (236 - qy * 0.49) * s + paperLiftPrecise();
  return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 PageGeometry::toGrid(engine::Vec2 location) const {
  const double s = fit.fixRate;
  // Without a positive scale the divisions below have no meaning, so the grid's origin is
  // returned.
  if (s <= 0) return {};
  const double qx = (location.x - fit.visibleCenter.x + 118 * s) / (0.49 * s);
  const double lifted = location.y - fit.visibleCenter.y + 118 * s - paperLiftPrecise();
  const double qy = (236 - lifted / s) / 0.49;
  return {static_cast<float>(qx), static_cast<float>(qy)};
}

bool PageGeometry::inWritingArea(engine::Vec2 location) const {
  const float s = fit.fixRate;
  const engine::Vec2 centre = paperCentre();
  // Leaves a margin of 10 scaled points inside each edge of the frame: at fixRate 1 a frame 200
  // wide accepts 90 points either side of the centre, edges included.
  const float halfWidth = (frameSize.width - 20 * s) / 2, halfHeight = (frameSize.height - 20 * s) / 2;
  return location.x >= fit.visibleCenter.x - halfWidth && location.x <= fit.visibleCenter.x + halfWidth &&
         location.y >= centre.y - halfHeight && location.y <= centre.y + halfHeight;
}

float PageGeometry::distanceToGrid(engine::Vec2 location, double qx, double qy) const {
  const engine::Vec2 expected = gridPoint(qx, qy);
  const float dx = location.x - expected.x, dy = location.y - expected.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The tests run from narrow to wide and the limits are exclusive, so a width of exactly 270 takes
// the second case and 300 the last. pictureCaseFor splits at the same widths.
PageGeometry::InkCase PageGeometry::inkCaseFor(float visibleWidth) {
  if (visibleWidth < 270) return {41, -15, 20};
  if (visibleWidth < 300) return {10, -18, 9};
  return {-15, -20, 1};
}

PageGeometry::PictureCase PageGeometry::pictureCaseFor(float visibleWidth) {
  if (visibleWidth < 270) return {200, 85};
  if (visibleWidth < 300) return {62, 37};
  return {0, 0};
}

engine::Size PageGeometry::inkTargetExtent() const {
  const InkCase ink = inkCaseFor(fit.visibleSize.width);
  return {frameSize.width + screenScale * ink.xval, frameSize.height + screenScale * ink.yval};
}

// The target gets whole points, so an extent of 241.7 becomes 241.
engine::Size PageGeometry::inkTargetSize() const {
  const engine::Size extent = inkTargetExtent();
  return {std::trunc(extent.width), std::trunc(extent.height)};
}

engine::Vec2 PageGeometry::inkTargetCentre() const {
  const InkCase ink = inkCaseFor(fit.visibleSize.width);
  return {fit.visibleOrigin.x + fit.visibleSize.width / 2 - ink.shiftX, paperCentre().y};
}

// Uses the extent before truncation, so the corner can lie up to half a point further out than the
// truncated size would put it.
engine::Vec2 PageGeometry::inkTargetCorner() const {
  const engine::Size extent = inkTargetExtent();
  const engine::Vec2 centre = inkTargetCentre();
  return {centre.x - extent.width / 2, centre.y - extent.height / 2};
}

engine::Size PageGeometry::pictureSize() const {
  const PictureCase extra = pictureCaseFor(fit.visibleSize.width);
  return {std::trunc(frameSize.width + screenScale * extra.extraWidth),
          std::trunc(frameSize.height + screenScale * extra.extraHeight)};
}
