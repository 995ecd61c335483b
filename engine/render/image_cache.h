#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

// Textures by asset name, loaded once and shared. One per process.
//
// Bounded by what is on screen. When a scene is replaced the director drops
// every entry that nothing but the cache holds, so the pictures of one page do
// not outlive it while those the next page shares are not read again. Within
// a scene (a page that turns to the next character in place) the pictures
// nothing holds any more stay only up to a byte budget, the least recently
// asked for going first: turning back a few pages reads nothing again, turning
// through a hundred does not keep a hundred pages. A file the game rewrites
// (through PendingWrites) is read again on its next load.
class ImageCache {
 public:
  static constexpr std::size_t kDefaultUnheldBudget = 16u << 20;

  static ImageCache& instance();

  // The texture of a picture, or null (with one log line) when the picture is
  // missing or does not decode. Hold it in a Ptr (a sprite does) to keep it
  // past the next scene replacement or the budget.
  Texture* load(const std::string& name);
  // Reads the pictures not yet cached on a few threads at once and keeps them
  // as `load` would have, so that a screen of many pictures is not decoded one
  // after another; their loads then find them. Missing or broken pictures are
  // logged as `load` logs them.
  void preload(const std::vector<std::string>& names);
  // Forgets one picture so that the next load reads the file again.
  void drop(const std::string& name);
  // Forgets every picture no sprite or other holder keeps.
  void dropUnused();
  void clear();
  std::size_t size() const { return textures_.size(); }

  // Pixel bytes the pictures nothing else holds may take before the least
  // recently asked for are forgotten (checked whenever a picture is read).
  void setUnheldBudget(std::size_t bytes) { unheldBudget_ = bytes; }
  std::size_t unheldBytes() const;

 private:
  struct Entry {
    Ptr<Texture> texture;
    // Writes of the file completed when it was read.
    unsigned writes = 0;
    std::uint64_t lastAsked = 0;
  };
  // The entry for a resolved path if it is still current, else null.
  Texture* current(const std::string& path, unsigned writes);
  Texture* keep(const std::string& path, Image image, unsigned writes);
  void keepWithinBudget();

  std::unordered_map<std::string, Entry> textures_;
  std::size_t unheldBudget_ = kDefaultUnheldBudget;
  std::uint64_t asked_ = 0;
};

}  // namespace engine
