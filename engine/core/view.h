#pragma once

#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Renderer;

// How the design area is fitted to the screen.
enum class ResolutionPolicy {
  // Scale uniformly so that the design area covers the whole screen; what falls
  // outside the screen is cut off, the visible part stays centred.
  NoBorder,
  // Scale each axis on its own so that the design area fills the screen exactly.
  ExactFit,
};

// The surface the game is drawn on: its size in pixels, its renderer, and the
// mapping from design points to pixels.
class View : public Ref {
 public:
  // A view drawn in memory by the software renderer.
  static View* createInMemory(const std::string& name, int pixelWidth, int pixelHeight);
  // A view over a renderer made elsewhere (a window's).
  static View* createWithRenderer(const std::string& name, std::unique_ptr<Renderer> renderer);
  bool init(const std::string& name, std::unique_ptr<Renderer> renderer);
  ~View() override;

  const std::string& name() const { return name_; }
  Renderer& renderer() { return *renderer_; }
  Size frameSize() const { return frameSize_; }
  // The screen size the game sees, when the renderer scales to a window of another size.
  void resizeFrame(Size pixels) {
    frameSize_ = pixels;
    fit();
  }

  void setDesignResolution(Size design, ResolutionPolicy policy);
  // The widest shape (width over height) the game is shown in. On a wider
  // frame the design area is fitted to an upright area of that shape, centred,
  // and the frame beside it belongs to nobody. 0, the default: the whole frame.
  void setWidestShape(float widthOverHeight);
  // The part of the frame the game is shown in, in pixels (y down).
  Rect playArea() const;
  bool inPlayArea(Vec2 pixel) const { return playArea().contains(pixel); }

  Size designSize() const { return design_; }
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  // Pixels per design point along x and y.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  // Design point to pixel (y down) and back.
  Affine designToPixels() const;
  Vec2 pixelToDesign(Vec2 pixel) const { return designToPixels().inverse().apply(pixel); }

 private:
  std::string name_;
  std::unique_ptr<Renderer> renderer_;
  void fit();

  Size frameSize_;
  Size design_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float widestShape_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
