/*
 * Maps design positions and picture sizes onto the visible rectangle. of() derives the values that
 * the other methods read, and current() feeds it the director's rectangle.
 */
#include "app/screen_fit.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/sprite/sprite.h"

ScreenFit ScreenFit::current() {
  const engine::Director& director = engine::Director::instance();
  return of(director.visibleOrigin(), director.visibleSize());
}

ScreenFit ScreenFit::of(engine::Vec2 visibleOrigin, engine::Size visibleSize) {
  ScreenFit fit;
  fit.visibleOrigin = visibleOrigin;
  fit.visibleSize = visibleSize;
  fit.fixRate = visibleSize.width / 320.0f;
  fit.visibleCenter = {visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2};
  return fit;
}

// With 240 x 480 visible around (160, 240), fixRate is 0.75 and (60, 120) lands at (85, 150),
// while a y of 300, above the centre, is only stretched and stays 300.
engine::Vec2 ScreenFit::fixPoint(int x, int y) const {
  const float cx = visibleCenter.x, cy = visibleCenter.y;
  const float stretched = static_cast<float>(y) * visibleSize.height / 480.0f;
  const float fixedX = cx - (cx - static_cast<float>(x)) * fixRate;
  const float fixedY = static_cast<float>(y) > cy ? stretched : cy - (cy - stretched) * fixRate;
  return {fixedX, fixedY};
}

float ScreenFit::coverScale(engine::Size picture) const {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  return std::max({1.0f, visibleSize.width / picture.width, visibleSize.height / picture.height});
}

namespace {

// The order of the two does not matter: 320 and 640 give 0.5 either way. Two zero lengths give 1
// instead of dividing by zero; a single zero gives 0.
float ratio(float a, float b) {
  const float larger = std::max(a, b);
  return larger > 0 ? std::min(a, b) / larger : 1.0f;
}

}  // namespace

engine::Size scaleMeasure(engine::Size a, engine::Size b) {
  return {ratio(a.width, b.width), ratio(a.height, b.height)};
}

float ScreenFit::containerScale() const {
  const engine::Sprite* container = engine::Sprite::create("container.png");
  return scaleMeasure(visibleSize, container ? container->contentSize() : engine::Size{}).width;
}
