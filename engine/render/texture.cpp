#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

bool Texture::init(Image image) {
  image_ = std::move(image);
  const float scale = Director::instance().contentScaleFactor();
  contentSize_ = {image_.width / scale, image_.height / scale};
  return true;
}

Texture::~Texture() {
  if (device_ && generation_ == Renderer::liveGeneration()) SDL_DestroyTexture(device_);
}

void Texture::setDeviceTexture(SDL_Texture* texture, unsigned generation) {
  if (device_ && generation_ == Renderer::liveGeneration()) SDL_DestroyTexture(device_);
  device_ = texture;
  generation_ = generation;
}

}  // namespace engine
