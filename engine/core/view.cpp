/*
 * Maps design points to frame pixels for one renderer. setDesignResolution derives the scales from
 * the current frame size, and the visible area and the pixel transform follow from them. A later
 * resizeFrame leaves the scales as they are until setDesignResolution runs again.
 */
#include "engine/core/view.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace engine {

View* View::createInMemory(const std::string& name, int pixelWidth, int pixelHeight) {
  auto renderer = Renderer::createInMemory(pixelWidth, pixelHeight);
  return renderer ? engine::create<View>(name, std::move(renderer)) : nullptr;
}

View* View::createWithRenderer(const std::string& name, std::unique_ptr<Renderer> renderer) {
  return renderer ? engine::create<View>(name, std::move(renderer)) : nullptr;
}

bool View::init(const std::string& name, std::unique_ptr<Renderer> renderer) {
  name_ = name;
  renderer_ = std::move(renderer);
  // The renderer must not be null here; both factories check before they create the view.
  frameSize_ = {static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
  design_ = frameSize_;
  return true;
}

View::~View() = default;

void View::setDesignResolution(Size design, ResolutionPolicy policy) {
  design_ = design;
  scaleX_ = frameSize_.width / design.width;
  scaleY_ = frameSize_.height / design.height;
  // Design 960×640 on a 1920×1080 frame gives 2 and 1.6875, so both become 2; 540 of the 640
  // points stay visible, from y = 50.
  if (policy == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
}

Size View::visibleSize() const {
  return {std::min(design_.width, frameSize_.width / scaleX_),
          std::min(design_.height, frameSize_.height / scaleY_)};
}

Vec2 View::visibleOrigin() const {
  const Size visible = visibleSize();
  return {(design_.width - visible.width) / 2, (design_.height - visible.height) / 2};
}

Affine View::designToPixels() const {
  // The centre of the design area sits at the centre of the frame; y turns downward.
  return Affine::translation(frameSize_.width / 2, frameSize_.height / 2) * Affine::scale(scaleX_, -scaleY_) *
         Affine::translation(-design_.width / 2, -design_.height / 2);
}

}  // namespace engine
