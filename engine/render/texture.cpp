#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/render/renderer.h"

namespace engine {

bool Texture::init(Image image, float contentScale) {
  image_ = std::move(image);
  contentSize_ = {image_.width / contentScale, image_.height / contentScale};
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
