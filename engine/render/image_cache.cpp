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
  const unsigned writes = PendingWrites::instance().completedWrites(path);
  if (auto found = textures_.find(path); found != textures_.end()) {
    if (found->second.writes == writes) return found->second.texture.get();
    textures_.erase(found);
  }
  Image image = decodeImageFile(path);
  if (image.empty()) {
    log("image does not decode: %s", path.c_str());
    return nullptr;
  }
  Texture* texture = Texture::createFromFile(std::move(image), path);
  textures_[path] = {texture, writes};
  return texture;
}

void ImageCache::drop(const std::string& name) {
  const std::string path = Files::instance().fullPath(name);
  textures_.erase(path.empty() ? name : path);
}

void ImageCache::dropUnused() {
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture->referenceCount() == 1; });
}

void ImageCache::clear() { textures_.clear(); }

}  // namespace engine
