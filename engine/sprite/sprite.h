#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

// Draws a picture, or part of one, over its content rectangle; the anchor
// point defaults to the centre. Without a texture but with a texture rectangle
// it draws a solid rectangle in its colour.
class Sprite : public Node {
 public:
  static Sprite* create() { return engine::create<Sprite>(); }
  // A picture that is missing or does not decode gives an empty sprite.
  static Sprite* create(const std::string& file) { return engine::create<Sprite>(file); }
  static Sprite* createWithTexture(Texture* texture) { return engine::create<Sprite>(texture); }
  bool init() override;
  bool init(const std::string& file);
  bool init(Texture* texture);

  // Shows the whole picture and takes its size; visibility and opacity stay.
  void setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  // The part of the texture shown, in design points; also the content size.
  void setTextureRect(Rect rect);
  Rect textureRect() const { return textureRect_; }

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }
  void setBlend(Blend blend) { blend_ = blend; }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  Ptr<Texture> texture_;
  Rect textureRect_;
  bool flippedX_ = false, flippedY_ = false;
  Blend blend_ = Blend::Alpha;
};

}  // namespace engine
