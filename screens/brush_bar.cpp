/*
 * Builds a bar from up to three cuts of one picture: head, tail and a stretched middle. All three
 * share the vertical scale, while each gets its own horizontal one.
 */
#include "screens/brush_bar.h"

#include <algorithm>

#include "engine/sprite/sprite.h"

namespace {

constexpr const char* kPicture = "util/bar_brush.png";

engine::Sprite* piece(engine::Color3 colour, float from, float width, float height, float scaleX,
                      float scaleY) {
  engine::Sprite* sprite = engine::Sprite::create(kPicture);
  sprite->setTextureRect({from, 0, width, height});
  sprite->setColor(colour);
  // Anchored at the lower left, so a position is the piece's left edge.
  sprite->setAnchorPoint({0, 0});
  sprite->setScaleX(scaleX);
  sprite->setScaleY(scaleY);
  return sprite;
}

}  // namespace

engine::Node* makeBrushBar(float length, float height, engine::Color3 colour) {
  engine::Node* bar = engine::Node::create();
  bar->setContentSize({std::max(0.0f, length), height});
  // An empty bar is still a node, so callers can place it as usual.
  if (length <= 0 || height <= 0) return bar;
  engine::Sprite* probe = engine::Sprite::create(kPicture);
  const engine::Size picture = probe->contentSize();
  if (picture.width <= 0 || picture.height <= 0) return bar;
  // Head and tail are as long as the picture is high; the picture is scaled
  // to the bar's height.
  const float cap = picture.height;
  const float scale = height / picture.height;
  // For a picture 40 high and a bar 20 high, the caps show 20 long; a bar of length 30 squeezes
  // them to 15 each.
  const float shownCap = std::min(cap * scale, length / 2);
  bar->addChild(piece(colour, 0, cap, picture.height, shownCap / cap, scale));
  engine::Sprite* tail = piece(colour, picture.width - cap, cap, picture.height, shownCap / cap, scale);
  tail->setPosition(length - shownCap, 0);
  bar->addChild(tail);
  const float middle = length - 2 * shownCap;
  const float stretched = picture.width - 2 * cap;
  // Skipped when the caps fill the bar or the picture has no middle, which would divide by zero.
  if (middle > 0 && stretched > 0) {
    engine::Sprite* body = piece(colour, cap, stretched, picture.height, middle / stretched, scale);
    body->setPosition(shownCap, 0);
    bar->addChild(body);
  }
  return bar;
}
