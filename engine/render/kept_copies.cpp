#include "engine/render/kept_copies.h"

#include <bit>

namespace engine {

namespace {

// Keys remembered without pixels, so a picture seen once costs little.
constexpr std::size_t kMaxEntries = 4096;

std::size_t bytesOf(const PixelBuffer& buffer) { return buffer.bytes.size(); }

}  // namespace

std::size_t ResampleKeyHash::operator()(const ResampleKey& key) const {
  std::size_t hash = std::hash<const void*>()(key.source);
  const auto mix = [&hash](std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  };
  mix(key.revision);
  mix(std::bit_cast<std::uint32_t>(key.sLeft));
  mix(std::bit_cast<std::uint32_t>(key.sRight));
  mix(std::bit_cast<std::uint32_t>(key.tTop));
  mix(std::bit_cast<std::uint32_t>(key.tBottom));
  mix(static_cast<std::uint64_t>(key.width64));
  mix(static_cast<std::uint64_t>(key.height64));
  return hash;
}

ResampleKey KeptCopies::placeOf(ResampleKey key) {
  key.revision = 0;
  return key;
}

std::shared_ptr<PixelBuffer> KeptCopies::find(const ResampleKey& key,
                                              const std::shared_ptr<const PixelBuffer>& source, int width,
                                              int height, bool& made) {
  made = false;
  auto found = byKey_.find(key);
  // The same address may belong to a new picture once the old one is gone.
  if (found != byKey_.end() && found->second->source.lock() != source) {
    release(found->second);
    found = byKey_.end();
  }
  if (found == byKey_.end()) {
    const auto older = byPlace_.find(placeOf(key));
    if (older == byPlace_.end() || older->second->source.lock() != source) {
      if (older != byPlace_.end()) release(older->second);
      order_.push_front({key, source, nullptr});
      byKey_.emplace(key, order_.begin());
      byPlace_[placeOf(key)] = order_.begin();
      keepWithinBudget();
      return nullptr;
    }
    // Drawn into since: the entry moves to the new revision, its copy to be resampled again.
    const Order::iterator entry = older->second;
    byKey_.erase(entry->key);
    entry->key = key;
    found = byKey_.emplace(key, entry).first;
    if (entry->copy) {
      order_.splice(order_.begin(), order_, entry);
      touch(*entry);
      entry->copy->opaque = source->opaque;
      made = true;
      return entry->copy;
    }
  }
  order_.splice(order_.begin(), order_, found->second);
  Entry& entry = *found->second;
  touch(entry);
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  if (!entry.copy && bytes <= budget_ / 2 && roomFor(bytes)) {
    // Cleared, like its first touch, by the threads that resample it.
    entry.copy = std::make_shared<PixelBuffer>(width, height, PixelBuffer::Uncleared{});
    entry.copy->opaque = source->opaque;
    held_ += bytesOf(*entry.copy);
    if (frame_ != 0) heldThisFrame_ += bytesOf(*entry.copy);
    made = true;
    const std::shared_ptr<PixelBuffer> copy = entry.copy;
    keepWithinBudget();
    return copy;
  }
  return entry.copy;
}

void KeptCopies::nextFrame() {
  ++frame_;
  heldThisFrame_ = 0;
  // A copy of a picture that is gone can never be asked for again; left to
  // the budget it would hold its bytes until many newer copies pushed it out.
  for (auto entry = order_.begin(); entry != order_.end();) {
    const auto next = std::next(entry);
    if (entry->source.expired()) release(entry);
    entry = next;
  }
}

void KeptCopies::touch(Entry& entry) {
  if (frame_ == 0 || entry.frame == frame_) return;
  entry.frame = frame_;
  if (entry.copy) heldThisFrame_ += bytesOf(*entry.copy);
}

bool KeptCopies::roomFor(std::size_t bytes) const { return frame_ == 0 || heldThisFrame_ + bytes <= budget_; }

void KeptCopies::release(Order::iterator entry) {
  if (entry->copy) held_ -= bytesOf(*entry->copy);
  if (entry->copy && frame_ != 0 && entry->frame == frame_) heldThisFrame_ -= bytesOf(*entry->copy);
  byKey_.erase(entry->key);
  if (const auto place = byPlace_.find(placeOf(entry->key));
      place != byPlace_.end() && place->second == entry)
    byPlace_.erase(place);
  order_.erase(entry);
}

void KeptCopies::keepWithinBudget() {
  // The front entry is the one just used: it stays.
  while ((held_ > budget_ || order_.size() > kMaxEntries) && order_.size() > 1)
    release(std::prev(order_.end()));
}

}  // namespace engine
