#include "engine/sprite/render_target.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/render/pixel_buffer.h"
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

// Memory the pixels of one save are read into, handed back by the writer
// thread once the file is encoded: a target saved again reads into memory
// already faulted in, not megabytes of fresh pages on the frame's thread.
struct RenderTarget::ReadBackMemory {
  std::mutex mutex;
  std::vector<std::uint8_t> spare;

  std::vector<std::uint8_t> take() {
    std::lock_guard lock(mutex);
    return std::exchange(spare, {});
  }
  void giveBack(std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex);
    if (bytes.capacity() > spare.capacity()) spare = std::move(bytes);
  }
};

bool RenderTarget::init(Size points) {
  if (points.width <= 0 || points.height <= 0) {
    log("render target: refusing an empty size %gx%g", points.width, points.height);
    return false;
  }
  const float scale = Director::instance().contentScaleFactor();
  pixelWidth_ = std::max(1, static_cast<int>(std::lround(points.width * scale)));
  pixelHeight_ = std::max(1, static_cast<int>(std::lround(points.height * scale)));
  setContentSize(points);
  setAnchorPoint({0.5f, 0.5f});
  if (!ensureDeviceTexture()) return false;
  readBackMemory_ = std::make_shared<ReadBackMemory>();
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
  readUnreadSave();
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
  bool premultiplied = false;
  if (!readInto(pixels, premultiplied)) return {};
  if (premultiplied) straightenAlpha(pixels);
  return pixels;
}

bool RenderTarget::saveToFile(const std::string& name) {
  if (!texture_) return false;
  readUnreadSave();
  const std::string path = Files::instance().writableDirectory() + name;
  Ptr<RenderTarget> self(this);
  std::shared_ptr<ReadBackMemory> memory = readBackMemory_;
  PendingWrites& writes = PendingWrites::instance();
  unreadSave_ = writes.reserve(path, [self, path, memory]() -> PendingWrites::Producer {
    auto pixels = std::make_shared<Image>();
    pixels->pixels = memory->take();
    bool premultiplied = false;
    if (!self->readInto(*pixels, premultiplied)) {
      log("render target: nothing read back for %s", path.c_str());
      return {};
    }
    // Straightening and encoding are the writer thread's: the frame only copies the pixels.
    return [pixels, path, memory, premultiplied] {
      if (premultiplied) straightenAlpha(*pixels);
      std::vector<std::uint8_t> png = encodePng(*pixels, true);
      if (png.empty()) log("render target: cannot encode %s", path.c_str());
      memory->giveBack(std::move(pixels->pixels));
      return png;
    };
  });
  Director::instance().runAfterNextDraw(
      [reservation = unreadSave_](Renderer&) { PendingWrites::instance().capture(reservation); });
  return true;
}

void RenderTarget::prepareSaveMemory() {
  // Written to, not only reserved, so that its pages are in place.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4, 0);
  readBackMemory_->giveBack(std::move(bytes));
}

void RenderTarget::readUnreadSave() {
  // A save's pixels are those of the moment it was asked for.
  if (unreadSave_ != 0) PendingWrites::instance().capture(std::exchange(unreadSave_, 0));
}

bool RenderTarget::readInto(Image& image, bool& premultiplied) {
  Renderer* renderer = Director::instance().renderer();
  const bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  if (!drawing_) return false;
  const bool read = renderer->readHeldPixelsInto(image, premultiplied);
  if (!read) log("render target: cannot read pixels back");
  if (!wasDrawing) end();
  return read;
}

}  // namespace engine
