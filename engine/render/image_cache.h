#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

// Textures by asset name, loaded once. One per process.
class ImageCache {
 public:
  static ImageCache& instance();

  // The texture of a picture, or null (with one log line) when the picture is
  // missing or does not decode.
  Texture* load(const std::string& name);
  // Forgets one picture so that the next load reads the file again.
  void drop(const std::string& name);
  void clear();
  // Image pixels per design point for the pictures loaded from now on; the
  // director keeps it equal to its content scale factor.
  void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }

 private:
  float contentScaleFactor_ = 1;
  std::unordered_map<std::string, Ptr<Texture>> textures_;
};

}  // namespace engine
