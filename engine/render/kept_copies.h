#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/render/pixel_buffer.h"

namespace engine {

// What fixes the pixels of an upright picture resampled to a size: its
// source (and the source's revision), the texel span it shows along each axis
// (reversed when flipped) and its drawn size in 1/64 pixels. The copy is made
// from these alone, so it is the same whenever and wherever it is made.
struct ResampleKey {
  const PixelBuffer* source = nullptr;
  std::uint64_t revision = 0;
  float sLeft = 0, sRight = 0, tTop = 0, tBottom = 0;
  std::int64_t width64 = 0, height64 = 0;
  bool operator==(const ResampleKey&) const = default;
};

struct ResampleKeyHash {
  std::size_t operator()(const ResampleKey& key) const;
};

// Resampled pictures kept for drawing again as whole-pixel copies, the least
// recently used let go beyond a byte budget. A picture gets a copy the second
// time it is asked for at the same size, so one that changes size every frame
// (a zoom) costs no copies. A picture drawn into since (an off-screen target
// being written on) takes over the copy of its older pixels at that size, to
// be resampled again in the same memory: the frame after the drawing stops
// only copies it.
//
// Once frames are counted, a frame that shows more pictures than the budget
// holds keeps the copies it has and draws the rest afresh: letting the least
// recently used go would free the very copies the next frame asks for first,
// so every frame would make all its copies again and keep none.
class KeptCopies {
 public:
  explicit KeptCopies(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The copy for the key, or null when the picture has no copy yet. `made` is
  // set when the copy is new and its pixels, not even cleared yet, still to be drawn.
  std::shared_ptr<PixelBuffer> find(const ResampleKey& key, const std::shared_ptr<const PixelBuffer>& source,
                                    int width, int height, bool& made);
  std::size_t heldBytes() const { return held_; }
  // A new frame begins: the copies asked for from now on are this frame's,
  // and those of pictures that are gone are let go.
  void nextFrame();

 private:
  struct Entry {
    ResampleKey key;
    std::weak_ptr<const PixelBuffer> source;
    std::shared_ptr<PixelBuffer> copy;
    std::uint64_t frame = 0;
  };
  using Order = std::list<Entry>;

  void release(Order::iterator entry);
  // Counts the entry among this frame's.
  void touch(Entry& entry);
  // Whether a new copy of that size leaves this frame's copies within the budget.
  bool roomFor(std::size_t bytes) const;
  void keepWithinBudget();
  // The key without its revision: the same picture at the same place in its texels and size.
  static ResampleKey placeOf(ResampleKey key);

  std::size_t budget_;
  std::size_t held_ = 0;
  // Zero until frames are counted; then the bytes of the copies this frame used.
  std::uint64_t frame_ = 0;
  std::size_t heldThisFrame_ = 0;
  // Most recently used first.
  Order order_;
  std::unordered_map<ResampleKey, Order::iterator, ResampleKeyHash> byKey_;
  // The latest revision's entry, by place.
  std::unordered_map<ResampleKey, Order::iterator, ResampleKeyHash> byPlace_;
};

}  // namespace engine
