/*
 * Draws a textured or plain quad over the node's content rectangle. The init and setTexture
 * overloads all end in setTextureRect(), which keeps the shown part and the content size equal;
 * draw() then turns both into corners and texture coordinates.
 */
#include "engine/sprite/sprite.h"

#include <cmath>

#include "engine/render/image_cache.h"

namespace engine {

bool Sprite::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::init(const std::string& file) {
  init();
  setTexture(file);
  return true;
}

bool Sprite::init(Texture* texture) {
  init();
  setTexture(texture);
  return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(ImageCache::instance().load(file)); }

void Sprite::setTexture(Texture* texture) {
  // A null texture leaves an empty rectangle, so nothing is drawn until a size is set.
  texture_ = texture;
  setTextureRect({{0, 0}, texture ? texture->contentSize() : Size{}});
}

void Sprite::setTextureRect(Rect rect) {
  textureRect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size size = contentSize();
  if (size.width <= 0 || size.height <= 0) return;
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}),
                           world.apply({size.width, size.height}), world.apply({0, size.height})};
  const Color3 c = color();
  // Opacity 0.5 gives 127.5, which rounds to alpha 128.
  const Color4 tint{c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(opacity * 255))};
  if (!texture_) {
    renderer.fillQuad(corners, tint, blend_);
    return;
  }
  const Size whole = texture_->contentSize();
  float u0 = textureRect_.minX() / whole.width, u1 = textureRect_.maxX() / whole.width;
  // Texture rows run top to bottom while the rectangle's y runs upward from the picture's top.
  float v0 = textureRect_.minY() / whole.height, v1 = textureRect_.maxY() / whole.height;
  if (flippedX_) std::swap(u0, u1);
  if (flippedY_) std::swap(v0, v1);
  // Follows the order of corners, lower left first, so the first two take v1, the picture's bottom
  // edge.
  const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  renderer.drawTexture(*texture_, corners, uv, tint, blend_);
}

}  // namespace engine
