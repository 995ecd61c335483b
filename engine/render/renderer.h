#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/blend.h"
#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Rasteriser;
struct PixelBuffer;
class Texture;

// Draws into view pixels (x right, y down). Back ends behind one interface: a
// window with the accelerated renderer; memory with our own rasteriser, which
// gives the same pixels on every run and with any number of threads; and a
// window without a graphics processor, where the rasteriser draws into memory
// and one streaming texture shows the frame through the window's surface.
// SDL's software renderer stays available in memory to measure against.
//
// Device textures are opaque handles of the back end that made them (SDL's
// textures, or the rasteriser's pixel buffers behind the same pointer type);
// only the renderer of their generation may use or destroy them.
class Renderer {
 public:
  // A renderer for a window that shows a frame of `width` x `height` pixels,
  // scaled to fit the window whole; presenting waits for the display where the
  // driver can.
  static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, int width, int height);
  // `threads` 0 picks a small pool from the processor count.
  static std::unique_ptr<Renderer> createInMemory(int width, int height, int threads = 0);
  static std::unique_ptr<Renderer> createInMemoryWithSdl(int width, int height);
  ~Renderer();

  int width() const { return width_; }
  int height() const { return height_; }
  // Threads the rasteriser draws with; 1 for the SDL back ends.
  int threads() const;

  // While on, drawing into the screen (not into render targets) is dropped:
  // a headless frame nobody will look at costs only its updates.
  void setScreenDrawsSkipped(bool skipped) { skipScreen_ = skipped; }

  // Between these two calls drawing into the screen is not done but summed
  // into a fingerprint, so that a frame can be told apart from the last one
  // shown without drawing it.
  void beginFingerprint();
  std::uint64_t endFingerprint();
  // Whether anything was drawn into a render target since the last call.
  bool takeTargetsChanged();

  // Drawing coordinates span `width` x `height` whatever the output's size: the
  // picture is scaled to fit the output, keeping its shape.
  void setLogicalSize(int width, int height);

  void clear(Color4 color);
  // Corners in the order bottom-left, bottom-right, top-right, top-left of the
  // picture; `uv` are the matching texture coordinates (0..1, v down).
  void drawTexture(const Texture& texture, const Vec2 corners[4], const Vec2 uv[4], Color4 tint,
                   Blend blend = Blend::Alpha);
  void fillQuad(const Vec2 corners[4], Color4 color, Blend blend = Blend::Alpha);
  // Makes the device copy of a texture now, for a picture whose first showing
  // falls in a frame that has enough to do already.
  void prepare(const Texture& texture) { deviceTextureFor(texture); }

  // Clipping in view pixels; nested rectangles intersect.
  void pushClip(Rect pixels);
  void popClip();

  // Redirects drawing into a texture made by createTargetTexture, or back to
  // the screen with null.
  SDL_Texture* createTargetTexture(int width, int height);
  void setTarget(SDL_Texture* target);
  SDL_Texture* target() const { return target_; }

  void present();
  // Pixels of the current target, rows top to bottom, straight alpha.
  Image readPixels() const;
  // The same into `image`, reusing its memory; false when nothing could be read.
  bool readPixelsInto(Image& image) const;
  // The same with the colours as the back end holds them, `premultiplied` when
  // straightenAlpha is still to be applied (off the drawing thread, say).
  bool readHeldPixelsInto(Image& image, bool& premultiplied) const;

  SDL_Renderer* sdl() const { return renderer_; }
  // Textures belong to one renderer; a new renderer has a new generation.
  unsigned generation() const { return generation_; }
  // Frees a device texture if the renderer of its generation still lives (a
  // dead renderer took its textures with it).
  static void destroyDeviceTexture(SDL_Texture* device, unsigned generation);

 private:
  Renderer(SDL_Renderer* renderer, SDL_Surface* surface, std::unique_ptr<Rasteriser> raster, int width,
           int height);
  static std::unique_ptr<Renderer> createStreaming(SDL_Window* window, int width, int height);
  void mix(std::uint64_t value);
  void mixCorners(const Vec2 corners[4]);
  // True when the call is only counted into the fingerprint or dropped, not drawn.
  bool notDrawn();
  SDL_Texture* deviceTextureFor(const Texture& texture);
  SDL_Texture* adoptPixels(std::shared_ptr<PixelBuffer> pixels);
  void applyClip();
  // The rasteriser's corners: on the screen, fitted to the output as the logical size asks.
  const Vec2* onOutput(const Vec2 corners[4], Vec2 fitted[4]) const;

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  std::unique_ptr<Rasteriser> raster_;
  // The rasteriser's device textures, by handle.
  std::unordered_map<SDL_Texture*, std::shared_ptr<PixelBuffer>> pixelsOf_;
  int width_, height_;
  unsigned generation_;
  std::vector<Rect> clips_;
  SDL_Texture* target_ = nullptr;
  bool skipScreen_ = false;
  bool fingerprinting_ = false;
  std::uint64_t fingerprint_ = 0;
  bool targetsChanged_ = false;
  // The window's copy of the rasteriser's frame, when it draws a window.
  SDL_Texture* stream_ = nullptr;
  // Logical screen to output pixels, for the rasteriser (SDL fits its own).
  Affine logicalToOutput_;
};

}  // namespace engine
