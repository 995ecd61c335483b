#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

// Textures by asset name, loaded once and shared. One per process.
//
// Bounded by what is on screen: when a scene is replaced the director drops
// every entry that nothing but the cache holds, so the pictures of one page do
// not outlive it while those the next page shares are not read again. A file
// the game rewrites (through PendingWrites) is read again on its next load.
class ImageCache {
 public:
  static ImageCache& instance();

  // The texture of a picture, or null (with one log line) when the picture is
  // missing or does not decode. Hold it in a Ptr (a sprite does) to keep it
  // past the next scene replacement.
  Texture* load(const std::string& name);
  // Forgets one picture so that the next load reads the file again.
  void drop(const std::string& name);
  // Forgets every picture no sprite or other holder keeps.
  void dropUnused();
  void clear();
  std::size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    Ptr<Texture> texture;
    // Writes of the file completed when it was read.
    unsigned writes = 0;
  };
  std::unordered_map<std::string, Entry> textures_;
};

}  // namespace engine
