/*
 * Carries out one set of drawing calls through either SDL or the game's own rasteriser, chosen
 * when the renderer is made: a set raster_ takes the drawing, and otherwise the calls go to
 * renderer_. A draw call first adds itself to the fingerprint if one is being taken, then asks
 * notDrawn() whether to stop, and only then fetches its device texture and draws. Clips and the
 * target are shared state, so changing either runs applyClip() again. The rasteriser queues its
 * work, so present() and the pixel readers make it finish before they touch its bytes. Device
 * textures carry the generation of their renderer, which lets them be released after that renderer
 * is gone.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/rasteriser.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Numbering starts at 1, and each constructed renderer takes the next number, so a handle from an
// earlier renderer is recognised as stale.
unsigned nextGeneration = 1;
// The renderer constructed last, or null once that one is destroyed. destroyDeviceTexture() is
// static and finds its renderer through this pointer.
Renderer* liveRenderer = nullptr;

// A few threads draw a phone-sized frame well within a frame's time; more
// mostly wait on each other and crowd the game's own threads.
constexpr int kDefaultMaxThreads = 4;

// The rasteriser's device textures are its pixel buffers; their address is the handle.
SDL_Texture* handleOf(const PixelBuffer* pixels) {
  // The result is only a key into pixelsOf_. SDL must never receive it, which is why the raster_
  // branches leave a method before its SDL texture calls.
  return reinterpret_cast<SDL_Texture*>(const_cast<PixelBuffer*>(pixels));
}

SDL_BlendMode toSdl(Blend blend) {
  return blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Corners bottom-left, bottom-right, top-right, top-left of an unrotated picture.
bool isUpright(const Vec2 c[4]) {
  // The comparison is exact, so a picture turned by the slightest angle fails it and takes the
  // path for rotated ones.
  return c[0].y == c[1].y && c[2].y == c[3].y && c[1].x == c[2].x && c[3].x == c[0].x;
}

// Corners of a rectangle, turned or not: right angles, opposite sides equal.
bool isRectangle(const Vec2 c[4]) {
  // The tolerance on the right angle grows with the size: for sides of 100 and 50, scale is 5000
  // and the dot product may reach 0.5. The closing corner has a fixed tolerance instead, in the
  // units of the corners. A side of zero length makes scale 0 and fails.
  const Vec2 across = c[1] - c[0], up = c[3] - c[0];
  const float scale = across.length() * up.length();
  const Vec2 closing = c[2] - (c[1] + up);
  return scale > 0 && std::abs(across.x * up.x + across.y * up.y) <= 1e-4f * scale &&
         closing.length() < 1e-3f;
}

// The texture's pixels that the texture coordinates of an upright picture cover.
SDL_Rect sourceRect(const Texture& texture, const Vec2 uv[4]) {
  // Taking the smaller and larger coordinate loses any mirroring, so the caller must work out the
  // flips itself. With a texture 256 pixels wide, u from 0.25 to 0.5, or from 0.5 to 0.25, gives x
  // = 64 and width 64.
  const float w = static_cast<float>(texture.pixelWidth()), h = static_cast<float>(texture.pixelHeight());
  const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
  const float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
  return {static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
          static_cast<int>(std::lround((u1 - u0) * w)), static_cast<int>(std::lround((v1 - v0) * h))};
}

// A renderer that calls itself accelerated may still draw on the processor: a
// software OpenGL, as on machines without a graphics driver, which costs
// several cores where the game's own rasteriser needs a fraction of one.
bool drawsWithProcessor(SDL_Renderer* renderer) {
  // Leans towards keeping the renderer: one that is not OpenGL, or whose device name cannot be
  // read, counts as a graphics processor. Only a failed query, a missing accelerated flag or a
  // known software name gives true.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  // rfind with position 0 tests the start of the name, so "opengl" and "opengles2" both go on to
  // the check of the device name.
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Needs a current OpenGL context, so this works only after SDL has created its OpenGL renderer.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* device = getString ? getString(kGlRenderer) : nullptr;
  if (!device) return false;
  const std::string name = reinterpret_cast<const char*>(device);
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// Folds a value into a running fingerprint (the finaliser of splitmix64 over the sum).
std::uint64_t mixed(std::uint64_t print, std::uint64_t value) {
  // The running print goes into the sum before the scrambling, so the order of the values counts
  // as well as the values. The added constant makes even a zero folded into a zero print change
  // it.
  std::uint64_t z = print + value + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Packs the colour into the low 32 bits, red lowest: opaque red (255, 0, 0, 255) becomes
// 0xFF0000FF. The callers rely on the upper half being free when they shift the result.
std::uint64_t colourBits(Color4 c) {
  return static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
         static_cast<std::uint64_t>(c.b) << 16 | static_cast<std::uint64_t>(c.a) << 24;
}

// Corners 0 and 2 are diagonal opposites, so they alone give the bounds of an upright rectangle,
// mirrored or not. For a turned one the result would be wrong, so callers check isUpright() first.
SDL_FRect boundsOf(const Vec2 c[4]) {
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, int width, int height) {
  // SDL reads this hint when a texture is created, so it must be set before the first one is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL may show a window's surface through an OpenGL texture; without a
  // graphics processor that is the software OpenGL again, so the surface goes
  // to the display directly.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer || drawsWithProcessor(renderer)) {
    // A window can have only one SDL renderer at a time, so this one must go before
    // createStreaming() makes its own.
    if (renderer) SDL_DestroyRenderer(renderer);
    log("no graphics processor to draw with; the game draws the frames itself");
    return createStreaming(window, width, height);
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    log("drawing with the graphics processor (%s)%s", info.name,
        info.flags & SDL_RENDERER_PRESENTVSYNC ? ", in step with the display" : "");
  // The output can have another size in pixels than the frame asked for. The renderer keeps the
  // output's size, and setLogicalSize() maps drawing coordinates onto it.
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  auto made = std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, nullptr, outputWidth, outputHeight));
  made->setLogicalSize(width, height);
  return made;
}

std::unique_ptr<Renderer> Renderer::createStreaming(SDL_Window* window, int width, int height) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    log("cannot create a renderer: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Texture* stream =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!stream) {
    log("cannot create a %dx%d frame for the window: %s", width, height, SDL_GetError());
    // No Renderer owns the SDL renderer yet, so it has to be destroyed by hand on this way out.
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  // The frame is opaque: copying it needs no blending.
  SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
  SDL_RenderSetLogicalSize(renderer, width, height);
  // hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that into
  // 1. Eight processors give 4 threads.
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kDefaultMaxThreads);
  auto made = std::unique_ptr<Renderer>(
      new Renderer(renderer, nullptr, std::make_unique<Rasteriser>(width, height, threads), width, height));
  // From here the destructor frees the texture, and present() takes the set pointer as the sign
  // that a window shows the rasteriser's frame.
  made->stream_ = stream;
  return made;
}

std::unique_ptr<Renderer> Renderer::createInMemory(int width, int height, int threads) {
  if (width <= 0 || height <= 0) {
    log("cannot draw a %dx%d frame", width, height);
    return nullptr;
  }
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kDefaultMaxThreads);
  return std::unique_ptr<Renderer>(
      new Renderer(nullptr, nullptr, std::make_unique<Rasteriser>(width, height, threads), width, height));
}

std::unique_ptr<Renderer> Renderer::createInMemoryWithSdl(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("cannot allocate a %dx%d frame: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log("cannot create the software renderer: %s", SDL_GetError());
    // The software renderer draws into this surface but does not own it, so the surface is freed
    // separately here and in the destructor.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(renderer, surface, nullptr, width, height));
}

// Takes ownership of all it is given, and the null arguments tell the back ends apart: a window on
// SDL has only renderer, SDL in memory has renderer and surface, the rasteriser in memory has only
// raster, and the streaming window has renderer and raster.
Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, std::unique_ptr<Rasteriser> raster,
                   int width, int height)
    : renderer_(renderer),
      surface_(surface),
      raster_(std::move(raster)),
      width_(width),
      height_(height),
      generation_(nextGeneration++) {
  liveRenderer = this;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  // A newer renderer may already have taken this place, and it must stay registered when the older
  // one goes.
  if (liveRenderer == this) liveRenderer = nullptr;
  // The order matters: the stream texture belongs to the renderer, and a software renderer draws
  // into the surface, so each goes before what it depends on.
  if (stream_) SDL_DestroyTexture(stream_);
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every device texture made on it
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::setLogicalSize(int width, int height) {
  if (renderer_) SDL_RenderSetLogicalSize(renderer_, width, height);
  // Without the rasteriser SDL does the fitting, and a size of zero or less would spoil the
  // divisions below, so the old mapping stays. For an output of 1280x720 and a logical size of
  // 640x480, scale is min(2, 1.5) = 1.5, and the picture, 960 wide, is moved right by (1280 - 960)
  // / 2 = 160 and down by 0.
  if (!raster_ || width <= 0 || height <= 0) return;
  // Scaled to fit whole and centred, as SDL letterboxes its logical size.
  const float scale = std::min(static_cast<float>(width_) / static_cast<float>(width),
                               static_cast<float>(height_) / static_cast<float>(height));
  logicalToOutput_ = {scale,
                      0,
                      0,
                      scale,
                      (static_cast<float>(width_) - scale * static_cast<float>(width)) / 2,
                      (static_cast<float>(height_) - scale * static_cast<float>(height)) / 2};
}

// Render targets are drawn in their own pixels, so there the input comes back untouched and
// `fitted` stays unwritten. Otherwise the result points into `fitted`, which the caller must keep
// alive while using it.
const Vec2* Renderer::onOutput(const Vec2 corners[4], Vec2 fitted[4]) const {
  if (target_) return corners;
  for (int i = 0; i < 4; ++i) fitted[i] = logicalToOutput_.apply(corners[i]);
  return fitted;
}

void Renderer::destroyDeviceTexture(SDL_Texture* device, unsigned generation) {
  // A generation other than the live one means the handle's renderer is no longer the registered
  // one, so the pointer must not be touched: it may already be freed.
  if (!device || !liveRenderer || liveRenderer->generation_ != generation) return;
  if (liveRenderer->raster_) {
    // Drops the map's reference only. A queued RasterCommand holds its source through its own
    // shared_ptr, so the pixels last until that command is done with them.
    liveRenderer->pixelsOf_.erase(device);
  } else {
    SDL_DestroyTexture(device);
  }
}

int Renderer::threads() const { return raster_ ? raster_->threads() : 1; }

SDL_Texture* Renderer::adoptPixels(std::shared_ptr<PixelBuffer> pixels) {
  // The handle is taken before the move, which leaves `pixels` null. It stays valid as a key
  // because moving a shared_ptr does not move the buffer.
  SDL_Texture* handle = handleOf(pixels.get());
  pixelsOf_[handle] = std::move(pixels);
  return handle;
}

void Renderer::beginFingerprint() {
  // Starting from 0 each time makes prints comparable: two runs of the same calls with the same
  // values give the same number.
  fingerprinting_ = true;
  fingerprint_ = 0;
}

std::uint64_t Renderer::endFingerprint() {
  fingerprinting_ = false;
  return fingerprint_;
}

// Reading also resets the flag, so a second call without drawing in between returns false.
bool Renderer::takeTargetsChanged() { return std::exchange(targetsChanged_, false); }

void Renderer::mix(std::uint64_t value) { fingerprint_ = mixed(fingerprint_, value); }

void Renderer::mixCorners(const Vec2 corners[4]) {
  // Uses the exact bits of each float, x in the upper half and y in the lower, so the smallest
  // movement of a corner alters what is mixed in.
  for (int i = 0; i < 4; ++i)
    mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(corners[i].x)) << 32 |
        std::bit_cast<std::uint32_t>(corners[i].y));
}

// Also records that a target was touched, so it is called only once a draw is certain to count.
// Drawing into a target goes ahead even while a fingerprint is taken or screen drawing is skipped,
// since later frames may show its contents.
bool Renderer::notDrawn() {
  if (target_) {
    targetsChanged_ = true;
    return false;
  }
  return fingerprinting_ || skipScreen_;
}

void Renderer::clear(Color4 color) {
  // The mixing has to come before notDrawn(), which ends the call while a fingerprint is taken.
  if (fingerprinting_ && !target_) mix(colourBits(color));
  if (notDrawn()) return;
  if (raster_) return raster_->clear(color);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  // The clip is lifted so that the whole target is cleared, and applyClip() then puts the current
  // one back.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  applyClip();
}

SDL_Texture* Renderer::deviceTextureFor(const Texture& texture) {
  // A texture is uploaded once per renderer. A handle left by another generation does not count,
  // and a fresh one is made from the image.
  if (SDL_Texture* existing = texture.deviceTexture(generation_)) return existing;
  const Image& image = texture.image();
  if (image.empty()) return nullptr;
  if (raster_) {
    SDL_Texture* device = adoptPixels(std::make_shared<PixelBuffer>(PixelBuffer::fromImage(image)));
    // The cached handle is not part of what the texture shows, so it is stored even through a
    // const reference.
    const_cast<Texture&>(texture).setDeviceTexture(device, generation_);
    return device;
  }
  SDL_Texture* device = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          image.width, image.height);
  if (!device) {
    log("cannot upload a %dx%d texture: %s", image.width, image.height, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(device, nullptr, image.pixels.data(), image.width * 4);
  const_cast<Texture&>(texture).setDeviceTexture(device, generation_);
  return device;
}

void Renderer::drawTexture(const Texture& texture, const Vec2 corners[4], const Vec2 uv[4], Color4 tint,
                           Blend blend) {
  // A fully transparent tint leaves no trace: it neither enters the fingerprint nor marks a target
  // as changed.
  if (tint.a == 0) return;
  if (fingerprinting_ && !target_) {
    mix(texture.serial());
    mixCorners(corners);
    mixCorners(uv);
    // The colour takes 32 bits, so shifting it by one leaves the lowest bit free for the blend
    // mode.
    mix(colourBits(tint) << 1 | (blend == Blend::Additive ? 1 : 0));
  }
  if (notDrawn()) return;
  // Comes after notDrawn(), so a frame that is only fingerprinted or skipped uploads no textures.
  SDL_Texture* device = deviceTextureFor(texture);
  if (!device) return;
  if (raster_) {
    const auto pixels = pixelsOf_.find(device);
    Vec2 fitted[4];
    if (pixels != pixelsOf_.end())
      raster_->drawTexture(pixels->second, onOutput(corners, fitted), uv, tint, blend);
    return;
  }
  SDL_SetTextureBlendMode(device, toSdl(blend));
  const bool uprightPicture = uv[0].y == uv[1].y && uv[0].x == uv[3].x;
  if (uprightPicture && isRectangle(corners)) {
    // SDL's rectangle copies, plain or rotated, are several times faster in software than triangles.
    SDL_SetTextureColorMod(device, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(device, tint.a);
    const SDL_Rect source = sourceRect(texture, uv);
    if (isUpright(corners)) {
      int flip = SDL_FLIP_NONE;
      // Opposite signs mean that the screen and the texture run against each other along this
      // axis. With x from 10 to 50 and u from 1 to 0 the product is 40 * -1, so the picture is
      // mirrored.
      if ((corners[1].x - corners[0].x) * (uv[1].x - uv[0].x) < 0) flip |= SDL_FLIP_HORIZONTAL;
      if ((corners[3].y - corners[0].y) * (uv[3].y - uv[0].y) < 0) flip |= SDL_FLIP_VERTICAL;
      const SDL_FRect destination = boundsOf(corners);
      SDL_RenderCopyExF(renderer_, device, &source, &destination, 0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
      return;
    }
    const Vec2 across = corners[1] - corners[0], up = corners[3] - corners[0];
    // Unflipped, the picture's top edge is on the side `up` points to, counter-clockwise of `across`.
    const bool flipH = uv[1].x < uv[0].x;
    // For an ordinary picture, across = (1, 0) and up = (0, -1) give a cross product of -1, and v
    // falls from 1 to 0 towards the top. Both tests are false, so there is no flip. Reversing
    // either v or the side `up` lies on makes them differ.
    const bool flipV = (uv[3].y > uv[0].y) != (across.x * up.y - across.y * up.x > 0);
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    // SDL takes the unturned rectangle and rotates it about its centre, so the destination keeps
    // the picture's centre and side lengths. SDL's angles run clockwise, as atan2 does with y
    // pointing down: across = (0, 10) gives 90 degrees.
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const float width = across.length(), height = up.length();
    const SDL_FRect destination{centre.x - width / 2, centre.y - height / 2, width, height};
    const double degrees = std::atan2(across.y, across.x) * 180.0 / std::numbers::pi;
    SDL_RenderCopyExF(renderer_, device, &source, &destination, degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // The vertices carry the tint here. The texture's own modulation is reset because an earlier
  // rectangle copy may have left its tint there, and the two would multiply.
  SDL_SetTextureColorMod(device, 255, 255, 255);
  SDL_SetTextureAlphaMod(device, 255);
  const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, color, {uv[i].x, uv[i].y}};
  // One triangle per call: SDL turns a two-triangle quad that looks like a
  // rectangle into a plain copy, which loses quarter-turn rotations.
  SDL_RenderGeometry(renderer_, device, vertices, 3, nullptr, 0);
  // The other half of the quad, sharing the diagonal from corner 0 to corner 2 with the first
  // triangle.
  const SDL_Vertex second[3] = {vertices[0], vertices[2], vertices[3]};
  SDL_RenderGeometry(renderer_, device, second, 3, nullptr, 0);
}

void Renderer::fillQuad(const Vec2 corners[4], Color4 color, Blend blend) {
  if (color.a == 0) return;
  if (fingerprinting_ && !target_) {
    mixCorners(corners);
    mix(colourBits(color) << 1 | (blend == Blend::Additive ? 1 : 0));
  }
  if (notDrawn()) return;
  if (raster_) {
    Vec2 fitted[4];
    return raster_->fillQuad(onOutput(corners, fitted), color, blend);
  }
  // Without a texture, SDL blends geometry by the renderer's draw mode, so the mode is set before
  // either branch and returned at the end to the one the constructor chose.
  SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
  if (isUpright(corners)) {
    // An opaque rectangle looks the same unblended, and software fills it far faster.
    if (color.a == 255 && blend == Blend::Alpha) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect rect = boundsOf(corners);
    SDL_RenderFillRectF(renderer_, &rect);
  } else {
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, sdlColor, {0, 0}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::pushClip(Rect pixels) {
  // Each stored rectangle is already cut by those around it, so the top one alone is the effective
  // clip. An outer range of 0 to 100 and an inner one of 150 to 200 give x0 = 150, x1 = 100 and a
  // width clamped to 0, and anything nested inside stays empty.
  if (!clips_.empty()) {
    const Rect& outer = clips_.back();
    const float x0 = std::max(outer.minX(), pixels.minX()), y0 = std::max(outer.minY(), pixels.minY());
    const float x1 = std::min(outer.maxX(), pixels.maxX()), y1 = std::min(outer.maxY(), pixels.maxY());
    pixels = {{x0, y0}, {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
  }
  clips_.push_back(pixels);
  // The clip changes what later draws show, so it is part of the fingerprint. Two opposite corners
  // describe it, and the other two are constant filler.
  if (fingerprinting_ && !target_) {
    const Vec2 corners[4] = {pixels.origin, {pixels.maxX(), pixels.maxY()}, {}, {}};
    mixCorners(corners);
  }
  applyClip();
}

void Renderer::popClip() {
  // A pop on an empty stack is tolerated and leaves drawing unclipped.
  if (!clips_.empty()) clips_.pop_back();
  if (fingerprinting_ && !target_) mix(clips_.size());
  applyClip();
}

void Renderer::applyClip() {
  if (raster_) {
    if (clips_.empty()) return raster_->setClip(nullptr);
    const Rect& clip = clips_.back();
    // The screen's clip goes through the same mapping as the corners in onOutput(), or the two
    // would drift apart whenever the output is scaled. A render target uses the clip as it is.
    const Vec2 low = target_ ? clip.origin : logicalToOutput_.apply(clip.origin);
    const Vec2 high =
        target_ ? Vec2{clip.maxX(), clip.maxY()} : logicalToOutput_.apply({clip.maxX(), clip.maxY()});
    const PixelBox box{static_cast<int>(std::lround(low.x)), static_cast<int>(std::lround(low.y)),
                       static_cast<int>(std::lround(high.x)), static_cast<int>(std::lround(high.y))};
    return raster_->setClip(&box);
  }
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  // Edges are rounded rather than the width, so clips that share an edge meet on the same pixel. A
  // clip from 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
  const int x0 = static_cast<int>(std::lround(r.minX())), y0 = static_cast<int>(std::lround(r.minY()));
  const int x1 = static_cast<int>(std::lround(r.maxX())), y1 = static_cast<int>(std::lround(r.maxY()));
  // SDL treats an empty clip rectangle as "no clipping"; clip to one pixel outside instead.
  const SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Texture* Renderer::createTargetTexture(int width, int height) {
  if (raster_) {
    if (width <= 0 || height <= 0) {
      log("cannot create a %dx%d render target", width, height);
      return nullptr;
    }
    // The caller gets a handle, while pixelsOf_ keeps the buffer until destroyDeviceTexture() is
    // called for it.
    return adoptPixels(std::make_shared<PixelBuffer>(width, height));
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) log("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void Renderer::setTarget(SDL_Texture* target) {
  target_ = target;
  if (raster_) {
    const auto pixels = pixelsOf_.find(target);
    if (target && pixels == pixelsOf_.end()) {
      log("render target unknown to this renderer; drawing to the screen");
      target_ = nullptr;
    }
    // `pixels` is read only when target_ is still set, which the check above allows only for a
    // handle that was found. Null sends the rasteriser back to its screen.
    raster_->setTarget(target_ ? pixels->second : nullptr);
  } else {
    SDL_SetRenderTarget(renderer_, target);
  }
  // Must follow the change of target, because the same clip maps to different pixels on the screen
  // and on a render target.
  applyClip();
}

void Renderer::present() {
  // Queued commands have to be carried out before the frame's bytes are copied into the stream
  // below.
  if (raster_) raster_->finishFrame();
  if (stream_) {
    const PixelBuffer& frame = raster_->screen();
    SDL_UpdateTexture(stream_, nullptr, frame.bytes.data(), frame.width * 4);
    // The bands beside a frame fitted to a window of another shape.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
  }
  // Only a window is presented. In memory either renderer_ is null or surface_ is set, and the
  // pixels are read back instead.
  if (renderer_ && !surface_ && (!raster_ || stream_)) SDL_RenderPresent(renderer_);
}

Image Renderer::readPixels() const {
  Image image;
  readPixelsInto(image);
  return image;
}

bool Renderer::readPixelsInto(Image& image) const {
  bool premultiplied = false;
  // On failure the image may already have its new size, so its contents must not be used.
  if (!readHeldPixelsInto(image, premultiplied)) return false;
  if (premultiplied) straightenAlpha(image);
  return true;
}

bool Renderer::readHeldPixelsInto(Image& image, bool& premultiplied) const {
  premultiplied = raster_ != nullptr;
  if (raster_) {
    // The target's pixels are not up to date until the queue has been carried out. The method can
    // stay const because the rasteriser sits behind a pointer.
    raster_->flush();
    raster_->target().copyPremultipliedInto(image);
    return true;
  }
  int width = width_, height = height_;
  // A render target has its own size, and the buffer must match it, because SDL writes rows of
  // width * 4 bytes.
  if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &width, &height);
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4) != 0) {
    log("cannot read pixels back: %s", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
