#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture;

enum class Blend { Alpha, Additive };

// Draws into view pixels (x right, y down). Two back ends behind one interface:
// a window with the accelerated renderer, and memory with the software renderer,
// which gives the same pixels on every run.
class Renderer {
 public:
  static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
  static std::unique_ptr<Renderer> createInMemory(int width, int height);
  ~Renderer();

  int width() const { return width_; }
  int height() const { return height_; }
  bool isSoftware() const { return surface_ != nullptr; }

  void clear(Color4 color);
  // Corners in the order bottom-left, bottom-right, top-right, top-left of the
  // picture; `uv` are the matching texture coordinates (0..1, v down).
  void drawTexture(const Texture& texture, const Vec2 corners[4], const Vec2 uv[4], Color4 tint,
                   Blend blend = Blend::Alpha);
  void fillQuad(const Vec2 corners[4], Color4 color, Blend blend = Blend::Alpha);

  // Clipping in view pixels; nested rectangles intersect.
  void pushClip(Rect pixels);
  void popClip();

  // Redirects drawing into a texture made by createTargetTexture, or back to
  // the screen with null.
  SDL_Texture* createTargetTexture(int width, int height);
  void setTarget(SDL_Texture* target);
  SDL_Texture* target() const { return target_; }

  void present();
  // Pixels of the current target, rows top to bottom.
  Image readPixels() const;

  SDL_Renderer* sdl() const { return renderer_; }
  // Textures belong to one renderer; a new renderer has a new generation.
  unsigned generation() const { return generation_; }
  static unsigned liveGeneration();

 private:
  Renderer(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height);
  SDL_Texture* deviceTextureFor(const Texture& texture);
  void applyClip();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  int width_, height_;
  unsigned generation_;
  std::vector<Rect> clips_;
  SDL_Texture* target_ = nullptr;
};

}  // namespace engine
