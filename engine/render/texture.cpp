#include "engine/render/texture.h"

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

bool Texture::init(Image image) {
  image_ = std::move(image);
  const float scale = Director::instance().contentScaleFactor();
  contentSize_ = {image_.width / scale, image_.height / scale};
  return true;
}

Texture::~Texture() { Renderer::destroyDeviceTexture(device_, generation_); }

void Texture::setDeviceTexture(SDL_Texture* texture, unsigned generation) {
  Renderer::destroyDeviceTexture(device_, generation_);
  device_ = texture;
  generation_ = generation;
}

}  // namespace engine
