#include "screens/full_screen_picture.h"

#include <algorithm>

namespace {

constexpr float kSeamOverlap = 0.5f;

// The largest scale at which `share` of `length` fits in `room`.
float fitting(float room, float share, float length) {
  return share > 0 && length > 0 ? room / (share * length) : 1.0f;
}

}  // namespace

engine::Sprite* addFullScreenPicture(engine::Node& parent, const std::string& file, engine::Size drawing,
                                     const ScreenFit& screen, int zOrder) {
  engine::Sprite* picture = engine::Sprite::create(file);
  const engine::Size size = picture->contentSize();
  const float scale =
      std::min({screen.coverScale(size), fitting(screen.visibleSize.width, drawing.width, size.width),
                fitting(screen.visibleSize.height, drawing.height, size.height)});
  picture->setScale(scale);
  picture->setPosition(screen.visibleCenter);
  parent.addChild(picture, zOrder);

  const engine::Size shown{size.width * scale, size.height * scale};
  if (shown.width <= 0 || shown.height <= 0) return picture;
  const bool shortOfWidth = shown.width < screen.visibleSize.width;
  const bool shortOfHeight = shown.height < screen.visibleSize.height;
  if (!shortOfWidth && !shortOfHeight) return picture;
  // Abutting exactly, the copies can leave a line of black pixels between
  // them and the picture where the edge falls between two pixels.
  const engine::Size step{shown.width - kSeamOverlap, shown.height - kSeamOverlap};
  for (const float side : {1.0f, -1.0f}) {
    // Mirrored, each copy meets the picture along the edge they share.
    engine::Sprite* paper = engine::Sprite::create(file);
    paper->setScale(scale);
    if (shortOfHeight) {
      paper->setFlippedY(true);
      paper->setPosition(screen.visibleCenter.x, screen.visibleCenter.y + side * step.height);
    } else {
      paper->setFlippedX(true);
      paper->setPosition(screen.visibleCenter.x + side * step.width, screen.visibleCenter.y);
    }
    parent.addChild(paper, zOrder);
  }
  return picture;
}
