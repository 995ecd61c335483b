#include "screens/full_screen_picture.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kSeamOverlap = 0.5f;

// The largest scale at which `share` of `length` fits in `room`.
float fitting(float room, float share, float length) {
  return share > 0 && length > 0 ? room / (share * length) : std::numeric_limits<float>::max();
}

// The smallest scale at which the paper outside the drawing, mirrored, still
// fills the room left beside the picture: any smaller and the copies would
// show the drawing again, mirrored.
float paperOnly(float room, float share, float length) {
  return length > 0 ? room / ((2 - share) * length) : 0.0f;
}

}  // namespace

engine::Sprite* addFullScreenPicture(engine::Node& parent, const std::string& file, engine::Size drawing,
                                     const ScreenFit& screen, int zOrder) {
  engine::Sprite* picture = engine::Sprite::create(file);
  const engine::Size size = picture->contentSize();
  const engine::Size room = screen.visibleSize;
  const float fit = std::min({screen.coverScale(size), fitting(room.width, drawing.width, size.width),
                              fitting(room.height, drawing.height, size.height)});
  // On screens far from 2:3 both cannot hold: the drawing is then cut rather
  // than repeated.
  const float scale = std::max({fit, paperOnly(room.width, drawing.width, size.width),
                                paperOnly(room.height, drawing.height, size.height)});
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
