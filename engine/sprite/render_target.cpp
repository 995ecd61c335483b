/*
 * Keeps a device texture that nodes are drawn into by switching the renderer's target, and shows
 * it through a flipped child sprite. begin() makes the texture ready, remembers the current target
 * and switches; end() switches back, and drawNode() does nothing outside such a pass. clear() and
 * readInto() open a pass of their own when none is open. saveToFile() reserves a write whose
 * pixels are read after the next draw, then passes the encoding on as a closure.
 */
#include "engine/sprite/render_target.h"

#include <cmath>
#include <future>
#include <memory>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// A texture whose pixels live on the device only, as a render target. A new
// renderer gets a new target (see ensureDeviceTexture), so no copy is kept in memory.
class TargetTexture : public Texture {
 public:
  bool init(Size points, int width, int height, SDL_Texture* device, unsigned generation) {
    setPixelSize(width, height);
    contentSize_ = points;
    setDeviceTexture(device, generation);
    return true;
  }
};

}  // namespace

bool RenderTarget::init(Size points) {
  if (points.width <= 0 || points.height <= 0) {
    log("render target: refusing an empty size %gx%g", points.width, points.height);
    return false;
  }
  const float scale = Director::instance().contentScaleFactor();
  // Rounds to the nearest pixel but keeps at least one: 0.2 points at scale 2 is 0.4, which rounds
  // to 0 and is raised to 1.
  pixelWidth_ = std::max(1, static_cast<int>(std::lround(points.width * scale)));
  pixelHeight_ = std::max(1, static_cast<int>(std::lround(points.height * scale)));
  setContentSize(points);
  setAnchorPoint({0.5f, 0.5f});
  // Must come before the sprite, which is built from texture_. With sprite_ still null, the call
  // skips handing it the texture.
  if (!ensureDeviceTexture()) return false;
  sprite_ = Sprite::createWithTexture(texture_.get());
  sprite_->setFlippedY(true);
  sprite_->setPosition(points.width / 2, points.height / 2);
  addChild(sprite_);
  clear({0, 0, 0, 0});
  return true;
}

RenderTarget::~RenderTarget() {
  // Destroyed in the middle of a pass, the target gives the renderer its previous target back, so
  // that drawing does not go on into this texture.
  if (drawing_) end();
}

bool RenderTarget::ensureDeviceTexture() {
  Renderer* renderer = Director::instance().renderer();
  if (!renderer) {
    log("render target: no renderer to draw with");
    return false;
  }
  // A device texture is usable only with the renderer generation that made it. After a change a
  // new one is made and the old picture is not copied over, so callers have to draw it again.
  if (device_ && generation_ == renderer->generation()) return true;
  device_ = renderer->createTargetTexture(pixelWidth_, pixelHeight_);
  if (!device_) return false;
  generation_ = renderer->generation();
  // The texture owns the device copy and frees it with the renderer's generation.
  auto* texture = new TargetTexture();
  texture->init(contentSize(), pixelWidth_, pixelHeight_, device_, generation_);
  texture_ = texture;
  // Gives up the reference that came with new; texture_ must hold its own by now.
  texture->release();
  if (sprite_) sprite_->setTexture(texture_.get());
  return true;
}

void RenderTarget::begin() {
  Renderer* renderer = Director::instance().renderer();
  // A second begin() is ignored; it would otherwise record device_ as the previous target, and
  // end() could not restore the real one.
  if (drawing_ || !ensureDeviceTexture()) return;
  previousTarget_ = renderer->target();
  renderer->setTarget(device_);
  drawing_ = true;
}

void RenderTarget::drawNode(Node* node) {
  if (!drawing_ || !node) return;
  const float scale = Director::instance().contentScaleFactor();
  // Design y upward becomes row index upward: the first row is the bottom edge.
  node->visit(*Director::instance().renderer(), Affine::scale(scale, scale), 1.0f);
}

void RenderTarget::end() {
  if (!drawing_) return;
  drawing_ = false;
  if (Renderer* renderer = Director::instance().renderer()) renderer->setTarget(previousTarget_);
  previousTarget_ = nullptr;
}

void RenderTarget::clear(Color4 color) {
  // Inside an open pass the clear joins it and leaves it open for further drawing.
  const bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  if (!drawing_) return;
  Director::instance().renderer()->clear(color);
  if (!wasDrawing) end();
}

Image RenderTarget::readPixels() {
  Image pixels;
  if (!readInto(pixels)) return {};
  return pixels;
}

bool RenderTarget::saveToFile(const std::string& name) {
  if (!texture_) return false;
  const std::string path = Files::instance().writableDirectory() + name;
  // Touching megabytes of fresh memory costs milliseconds of page faults; a
  // helper thread pays them before the frame that reads the pixels back.
  const std::size_t bytes = static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4;
  // A future cannot be copied, so the callback shares it through a pointer.
  auto buffer = std::make_shared<std::future<std::vector<std::uint8_t>>>(
      std::async(std::launch::async, [bytes] { return std::vector<std::uint8_t>(bytes); }));
  // Keeps this node alive until the callback has read it, even if the scene drops it first.
  Ptr<RenderTarget> self(this);
  PendingWrites& writes = PendingWrites::instance();
  const int reservation = writes.reserve(path, [self, path, buffer]() -> PendingWrites::Producer {
    auto pixels = std::make_shared<Image>();
    pixels->pixels = buffer->get();
    if (!self->readInto(*pixels)) {
      log("render target: nothing read back for %s", path.c_str());
      return {};
    }
    // Captures just the pixels and the path, so encoding touches neither the node nor the
    // renderer.
    return [pixels, path] {
      std::vector<std::uint8_t> png = encodePng(*pixels, true);
      if (png.empty()) log("render target: cannot encode %s", path.c_str());
      return png;
    };
  });
  Director::instance().runAfterNextDraw(
      [reservation](Renderer&) { PendingWrites::instance().capture(reservation); });
  // True means the save is queued; a later failure to read or encode shows up in the log.
  return true;
}

bool RenderTarget::readInto(Image& image) {
  Renderer* renderer = Director::instance().renderer();
  const bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  if (!drawing_) return false;
  const bool read = renderer->readPixelsInto(image);
  if (!read) log("render target: cannot read pixels back");
  if (!wasDrawing) end();
  return read;
}

}  // namespace engine
