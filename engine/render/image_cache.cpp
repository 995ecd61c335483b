#include "engine/render/image_cache.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"

namespace engine {

ImageCache& ImageCache::instance() {
  static ImageCache cache;
  return cache;
}

Texture* ImageCache::load(const std::string& name) {
  if (name.empty()) return nullptr;
  // A picture the game is still writing (by its full path) is read once complete.
  PendingWrites::waitFor(name);
  const std::string path = Files::instance().fullPath(name);
  if (path.empty()) {
    log("image not found: %s", name.c_str());
    return nullptr;
  }
  if (auto found = textures_.find(path); found != textures_.end()) return found->second.get();
  Image image = decodeImageFile(path);
  if (image.empty()) {
    log("image does not decode: %s", path.c_str());
    return nullptr;
  }
  Texture* texture = Texture::create(std::move(image), contentScaleFactor_);
  textures_[path] = texture;
  return texture;
}

void ImageCache::drop(const std::string& name) {
  const std::string path = Files::instance().fullPath(name);
  textures_.erase(path.empty() ? name : path);
}

void ImageCache::clear() { textures_.clear(); }

}  // namespace engine
