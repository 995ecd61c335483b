/*
 * Keeps decoded pictures as textures under their resolved path, each with the count of completed
 * writes noted before its file was read. load and preload wait for pending writes, resolve the
 * name and ask current for a valid entry; failing that, they decode and pass the image to keep,
 * which stores it and trims to the budget. The map has no lock, so preload only decodes on other
 * threads and does its lookups and insertions on the caller's.
 */
#include "engine/render/image_cache.h"

#include <algorithm>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/band_pool.h"
#include "engine/render/pending_writes.h"

namespace engine {

namespace {

// Decoding is mostly inflating: past a few threads the disk and the memory bus
// gain little, and the renderer's own threads are idle while a screen builds.
constexpr int kMaxDecodeThreads = 4;

bool isHeldElsewhere(const Texture& texture) { return texture.referenceCount() > 1; }

std::size_t pixelBytes(const Texture& texture) {
  return static_cast<std::size_t>(texture.pixelWidth()) * static_cast<std::size_t>(texture.pixelHeight()) * 4;
}

}  // namespace

ImageCache& ImageCache::instance() {
  static ImageCache cache;
  return cache;
}

Texture* ImageCache::current(const std::string& path, unsigned writes) {
  const auto found = textures_.find(path);
  if (found == textures_.end()) return nullptr;
  // A different count means the file was rewritten since this entry was read. Erasing gives up
  // only the cache's own hold on the old texture.
  if (found->second.writes != writes) {
    textures_.erase(found);
    return nullptr;
  }
  found->second.lastAsked = ++asked_;
  return found->second.texture.get();
}

Texture* ImageCache::keep(const std::string& path, Image image, unsigned writes) {
  if (image.empty()) {
    log("image does not decode: %s", path.c_str());
    return nullptr;
  }
  Texture* texture = Texture::createFromFile(std::move(image), path);
  textures_[path] = {texture, writes, ++asked_};
  keepWithinBudget();
  return texture;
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
  // Taken before decoding: if a write finishes during the read, the stored count is already behind
  // and the next load reads again. Taken afterwards, old pixels could pass as current.
  const unsigned writes = PendingWrites::instance().completedWrites(path);
  if (Texture* cached = current(path, writes)) return cached;
  return keep(path, decodeImageFile(path), writes);
}

void ImageCache::preload(const std::vector<std::string>& names) {
  struct Wanted {
    std::string path;
    unsigned writes;
    Image image;
  };
  std::vector<Wanted> wanted;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    PendingWrites::waitFor(name);
    std::string path = Files::instance().fullPath(name);
    if (path.empty()) {
      log("image not found: %s", name.c_str());
      continue;
    }
    const unsigned writes = PendingWrites::instance().completedWrites(path);
    // Different names can resolve to one path, which needs decoding only once. For a picture
    // already cached, the call to current below also renews lastAsked.
    const bool listed =
        std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.path == path; });
    if (!listed && !current(path, writes)) wanted.push_back({std::move(path), writes, {}});
  }
  if (wanted.empty()) return;
  // hardware_concurrency may return 0, hence the floor of 1. With 8 hardware threads and 3
  // pictures the pool has 3 threads, the caller among them.
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  BandPool pool(std::min({kMaxDecodeThreads, hardware, static_cast<int>(wanted.size())}));
  // Each piece writes only its own element, and wanted does not grow during the run, so the pieces
  // need no lock.
  pool.run(static_cast<int>(wanted.size()),
           [&wanted](int piece) { wanted[piece].image = decodeImageFile(wanted[piece].path); });
  // Kept in the order asked for, so that the budget forgets the last asked for last.
  for (Wanted& picture : wanted) keep(picture.path, std::move(picture.image), picture.writes);
}

void ImageCache::drop(const std::string& name) {
  const std::string path = Files::instance().fullPath(name);
  // A name that no longer resolves is tried as the key itself, which still finds the entry when it
  // is the full path of a file since removed.
  textures_.erase(path.empty() ? name : path);
}

void ImageCache::dropUnused() {
  std::erase_if(textures_, [](const auto& entry) { return !isHeldElsewhere(*entry.second.texture); });
}

void ImageCache::clear() { textures_.clear(); }

std::size_t ImageCache::unheldBytes() const {
  std::size_t bytes = 0;
  for (const auto& [path, entry] : textures_)
    if (!isHeldElsewhere(*entry.texture)) bytes += pixelBytes(*entry.texture);
  return bytes;
}

void ImageCache::keepWithinBudget() {
  // A picture just read is held by this frame's release pool as well, so it is never the one forgotten.
  std::vector<std::unordered_map<std::string, Entry>::iterator> unheld;
  std::size_t bytes = 0;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (isHeldElsewhere(*it->second.texture)) continue;
    unheld.push_back(it);
    bytes += pixelBytes(*it->second.texture);
  }
  if (bytes <= unheldBudget_) return;
  std::sort(unheld.begin(), unheld.end(),
            [](const auto& a, const auto& b) { return a->second.lastAsked < b->second.lastAsked; });
  // With the default 16 MiB, four unheld pictures of 1024 by 1024 (4 MiB each) just fit; a fifth
  // makes 20 MiB and the one with the lowest lastAsked goes. Erasing from an unordered_map leaves
  // the other iterators in unheld valid.
  for (const auto& it : unheld) {
    if (bytes <= unheldBudget_) break;
    bytes -= pixelBytes(*it->second.texture);
    textures_.erase(it);
  }
}

}  // namespace engine
