#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/image.h"

struct SDL_Texture;

namespace engine {

// A picture ready to draw; the renderer makes the device copy on first use.
//
// Pixels made in memory (a label's text) stay with the texture so that a new
// renderer can upload them again. A picture read from a file lets its pixels go
// once a renderer holds the device copy, and reads the file again should
// another renderer need them: a page of large pictures costs its memory once.
class Texture : public Ref {
 public:
  static Texture* create(Image image) { return engine::create<Texture>(std::move(image)); }
  static Texture* createFromFile(Image image, const std::string& path) {
    return engine::create<Texture>(std::move(image), path);
  }
  bool init(Image image);
  bool init(Image image, const std::string& path);
  ~Texture() override;

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // The pixels, read again from the file when they were let go; empty when
  // they cannot be had any more.
  const Image& image() const;
  bool holdsPixels() const { return !image_.empty(); }
  // Image pixels per design point for the textures made from now on; the
  // director keeps it equal to its content scale factor.
  static void setContentScaleFactor(float factor);
  // Size in design points at the content scale factor in force when it was made.
  Size contentSize() const { return contentSize_; }

  // Tells textures apart for the life of the process, as addresses are reused.
  std::uint64_t serial() const { return serial_; }

  // For renderers: the device copy belonging to the renderer of that generation.
  SDL_Texture* deviceTexture(unsigned generation) const {
    return generation == generation_ ? device_ : nullptr;
  }
  void setDeviceTexture(SDL_Texture* texture, unsigned generation);

 protected:
  void setPixelSize(int width, int height);

  Size contentSize_;

 private:
  mutable Image image_;
  std::string sourcePath_;
  int width_ = 0, height_ = 0;
  SDL_Texture* device_ = nullptr;
  unsigned generation_ = 0;
  static std::uint64_t nextSerial();
  std::uint64_t serial_ = nextSerial();
};

}  // namespace engine
