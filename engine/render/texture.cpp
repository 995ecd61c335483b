/*
 * Keeps a picture's pixels, its size and its device copy in step: init records the size,
 * setDeviceTexture lets go of pixels that a file can supply, and image() reads them back and
 * checks them against that size.
 */
#include "engine/render/texture.h"

#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

float contentScaleFactor = 1;
std::uint64_t texturesMade = 0;

}  // namespace

std::uint64_t Texture::nextSerial() { return ++texturesMade; }

void Texture::setContentScaleFactor(float factor) { contentScaleFactor = factor; }

bool Texture::init(Image image) {
  image_ = std::move(image);
  setPixelSize(image_.width, image_.height);
  // At a factor of 2, a picture 200 pixels wide measures 100 design points.
  contentSize_ = {width_ / contentScaleFactor, height_ / contentScaleFactor};
  return true;
}

bool Texture::init(Image image, const std::string& path) {
  sourcePath_ = path;
  return init(std::move(image));
}

Texture::~Texture() { Renderer::destroyDeviceTexture(device_, generation_); }

void Texture::setPixelSize(int width, int height) {
  width_ = width;
  height_ = height;
}

const Image& Texture::image() const {
  if (image_.empty() && !sourcePath_.empty()) {
    image_ = decodeImageFile(sourcePath_);
    if (image_.width != width_ || image_.height != height_) {
      log("image changed or vanished since it was first read: %s", sourcePath_.c_str());
      image_ = {};
    }
  }
  return image_;
}

void Texture::setDeviceTexture(SDL_Texture* texture, unsigned generation) {
  // The old copy is destroyed under the generation it came with, so this precedes overwriting
  // either field.
  Renderer::destroyDeviceTexture(device_, generation_);
  device_ = texture;
  generation_ = generation;
  if (device_ && !sourcePath_.empty()) image_ = {};
}

}  // namespace engine
