#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/sprite/sprite.h"

struct SDL_Texture;

namespace engine {

// An off-screen picture, 32-bit RGBA, that nodes are drawn into and that is
// itself shown by a child sprite. Its size is in design points; it holds
// points × content scale factor pixels. The node's anchor is its centre.
//
// Orientation: the picture is held upside down (its first row is its bottom
// edge), the way a bottom-up graphics texture holds it. The child sprite that
// shows it is flipped; any other sprite made from `texture()` shows it upside
// down unless flipped too. A saved file holds the picture as the target's own
// coordinates show it, top row first.
class RenderTarget : public Node {
 public:
  static RenderTarget* create(Size points) { return engine::create<RenderTarget>(points); }
  bool init(Size points);
  ~RenderTarget() override;

  // Drawing goes into this target between begin and end, at once (from a touch
  // handler, say), through the director's renderer. Nodes are drawn by their
  // own transform in the target's coordinates: (0, 0) is the lower-left corner.
  void begin();
  void drawNode(Node* node);
  void end();
  void clear(Color4 color);

  Texture* texture() const { return texture_.get(); }
  Sprite* sprite() const { return sprite_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  // Pixels as the target holds them (bottom row first). Must not be called
  // while another target is being drawn into.
  Image readPixels();

  // Saves a PNG under `name` in the writable directory. The pixels are read
  // after the next drawn frame and the file is encoded and written off the main
  // thread (see PendingWrites); the file counts as pending from this call, and
  // waiting for it on the main thread reads the pixels back at once. Drawing
  // into the target again reads a save's pixels back first. False when there
  // is nothing to save.
  bool saveToFile(const std::string& name);
  // Makes the memory a save reads the pixels back into now, for a target
  // whose first save should cost its frame no fresh pages.
  void prepareSaveMemory();

 private:
  struct ReadBackMemory;

  bool ensureDeviceTexture();
  bool readInto(Image& image, bool& premultiplied);
  void readUnreadSave();

  Ptr<Texture> texture_;
  Sprite* sprite_ = nullptr;
  SDL_Texture* device_ = nullptr;
  unsigned generation_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  SDL_Texture* previousTarget_ = nullptr;
  bool drawing_ = false;
  // The reservation of a save whose pixels are not read back yet, or 0.
  int unreadSave_ = 0;
  std::shared_ptr<ReadBackMemory> readBackMemory_;
};

}  // namespace engine
