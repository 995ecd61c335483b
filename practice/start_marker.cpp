/*
 * Draws a soft glow, with a disc on top where one exists, at the first point of a chosen stroke.
 * init builds both sprites once for a page geometry, load swaps in a character's strokes and drops
 * the previous discs, and show moves and tints what init built. The calls must come in that order,
 * since show uses the sprites and the loaded strokes.
 */
#include "practice/start_marker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/texture.h"

namespace {

constexpr float kGlowRadius = 20;  // design points at a fixRate of 1
constexpr std::uint8_t kOpacity = 215;

// A white glow fading out from its centre; the sprite's colour tints it.
engine::Texture* glowTexture(float radiusPixels) {
  // Rounding up and adding one gives an odd side, so a single pixel sits exactly at the centre: a
  // radius of 20.5 gives half 21 and a side of 43.
  const int half = static_cast<int>(std::ceil(radiusPixels));
  engine::Image glow(2 * half + 1, 2 * half + 1);
  for (int y = 0; y < glow.height; ++y)
    for (int x = 0; x < glow.width; ++x) {
      const float d = std::hypot(static_cast<float>(x - half), static_cast<float>(y - half)) / radiusPixels;
      const float alpha = std::clamp(1 - d, 0.0f, 1.0f);
      std::uint8_t* pixel = glow.at(x, y);
      pixel[0] = pixel[1] = pixel[2] = 255;
      // Squaring makes the edge fade gently: opacity is 170 at the centre, 43 at half the radius
      // and 0 from the radius outwards.
      pixel[3] = static_cast<std::uint8_t>(std::lround(170 * alpha * alpha));
    }
  return engine::Texture::create(std::move(glow));
}

}  // namespace

bool StartMarker::init(const PageGeometry& geometry) {
  geometry_ = geometry;
  const float scale = engine::Director::instance().contentScaleFactor();
  glow_ = engine::Sprite::createWithTexture(glowTexture(kGlowRadius * geometry.fixRate() * scale));
  addChild(glow_, 0);
  disc_ = engine::Sprite::create();
  addChild(disc_, 1);
  setOpacity(kOpacity);
  setVisible(false);
  return true;
}

void StartMarker::load(int character) {
  character_ = character;
  model_ = modelStrokesOf(character);
  // Cut from the guide picture when first shown: most pages never show a marker.
  discs_ = {};
  // The old index stays in shown_, but shownStroke reports -1 while the marker is hidden.
  hide();
}

void StartMarker::show(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= model_.strokes.size()) {
    hide();
    return;
  }
  shown_ = index;
  const ModelStroke& stroke = model_.strokes[static_cast<std::size_t>(index)];
  const engine::Vec2 start = geometry_.gridPoint(stroke.line.front().x, stroke.line.front().y);
  glow_->setPosition(start);
  glow_->setColor(guideColourOf(index));
  if (discs_.textures.empty()) discs_ = guideDiscsOf(character_, model_, geometry_);
  // With fewer discs than strokes the glow stands alone, and the previous stroke's disc must be
  // hidden.
  const bool hasDisc = static_cast<std::size_t>(index) < discs_.textures.size();
  disc_->setVisible(hasDisc);
  if (hasDisc) {
    disc_->setTexture(discs_.textures[static_cast<std::size_t>(index)].get());
    disc_->setScale(discs_.scale);
    disc_->setPosition(start);
  }
  setVisible(true);
}
