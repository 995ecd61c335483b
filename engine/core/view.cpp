/*
 * Fits the design space of the game to the pixels of a renderer's frame, optionally using only a
 * centred part of a wide one. playArea chooses that part, fit derives the scales from it, and the
 * visible rectangle and the transform build on both. The scales are stored, so a change to the
 * design size, the policy or the widest shape must be followed by fit.
 */
#include "engine/core/view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace engine {

View* View::createInMemory(const std::string& name, int pixelWidth, int pixelHeight) {
  auto renderer = Renderer::createInMemory(pixelWidth, pixelHeight);
  return renderer ? engine::create<View>(name, std::move(renderer)) : nullptr;
}

View* View::createWithRenderer(const std::string& name, std::unique_ptr<Renderer> renderer) {
  return renderer ? engine::create<View>(name, std::move(renderer)) : nullptr;
}

// Takes over the renderer, which must not be null; both create functions check that. The design
// size equals the frame until another is set.
bool View::init(const std::string& name, std::unique_ptr<Renderer> renderer) {
  name_ = name;
  renderer_ = std::move(renderer);
  frameSize_ = {static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
  design_ = frameSize_;
  return true;
}

// Defined where Renderer is a complete type, which unique_ptr needs to delete it.
View::~View() = default;

void View::setDesignResolution(Size design, ResolutionPolicy policy) {
  design_ = design;
  policy_ = policy;
  fit();
}

// Zero means no limit, and negative values are treated as zero.
void View::setWidestShape(float widthOverHeight) {
  widestShape_ = std::max(0.0f, widthOverHeight);
  fit();
}

// A frame of 2000 by 1000 with a widest shape of 1.5 gives an area 1500 wide that starts at x 250.
Rect View::playArea() const {
  if (widestShape_ <= 0 || frameSize_.width <= frameSize_.height * widestShape_) return {{0, 0}, frameSize_};
  // Whole pixels, so that the area's edges and what is drawn at them stay sharp.
  const float width = std::round(frameSize_.height * widestShape_);
  return {{std::round((frameSize_.width - width) / 2), 0}, {width, frameSize_.height}};
}

void View::fit() {
  if (design_.width <= 0 || design_.height <= 0) return;
  const Size area = playArea().size;
  scaleX_ = area.width / design_.width;
  scaleY_ = area.height / design_.height;
  // The larger scale fills the area and crops the other axis: a design of 800 by 600 on 1600 by
  // 900 gives 2 and 1.5, so both become 2. Otherwise each axis keeps its own scale.
  if (policy_ == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
}

// In that example 800 by 450 design points are visible, and visibleOrigin is (0, 75).
Size View::visibleSize() const {
  const Size area = playArea().size;
  return {std::min(design_.width, area.width / scaleX_), std::min(design_.height, area.height / scaleY_)};
}

Vec2 View::visibleOrigin() const {
  const Size visible = visibleSize();
  return {(design_.width - visible.width) / 2, (design_.height - visible.height) / 2};
}

Affine View::designToPixels() const {
  // The centre of the design area sits at the centre of the play area; y turns downward.
  const Rect area = playArea();
  // Applied from right to left: the design centre moves to zero, is scaled and flipped, then moves
  // to the area's centre. In the same example (0, 75) lands on pixel (0, 900), the bottom left
  // corner.
  return Affine::translation(area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2) *
         Affine::scale(scaleX_, -scaleY_) * Affine::translation(-design_.width / 2, -design_.height / 2);
}

}  // namespace engine
