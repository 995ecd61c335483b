#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/image.h"

struct SDL_Texture;

namespace engine {

// A picture ready to draw. Keeps its pixels so that it can be uploaded again
// when the renderer changes; the renderer makes the device copy on first use.
class Texture : public Ref {
 public:
  // `contentScale` is image pixels per design point.
  static Texture* create(Image image, float contentScale) {
    return engine::create<Texture>(std::move(image), contentScale);
  }
  bool init(Image image, float contentScale);
  ~Texture() override;

  int pixelWidth() const { return image_.width; }
  int pixelHeight() const { return image_.height; }
  const Image& image() const { return image_; }
  // Size in design points at the content scale it was made with.
  Size contentSize() const { return contentSize_; }

  // For renderers: the device copy belonging to the renderer of that generation.
  SDL_Texture* deviceTexture(unsigned generation) const {
    return generation == generation_ ? device_ : nullptr;
  }
  void setDeviceTexture(SDL_Texture* texture, unsigned generation);

 protected:
  Image image_;
  Size contentSize_;
  SDL_Texture* device_ = nullptr;
  unsigned generation_ = 0;
};

}  // namespace engine
