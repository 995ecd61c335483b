#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Leaves the elements of a vector made or grown by size as the allocator
// gives them: pixels about to be drawn over whole need no clearing first, and
// their fresh pages are first touched by whichever thread draws them.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// Pixels the software rasteriser reads and writes: RGBA bytes with the colour
// premultiplied by alpha, rows top to bottom. Premultiplied pixels blend and
// filter without dark fringes around transparent edges.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>> bytes;
  // Every alpha is 255: copies need no blending.
  bool opaque = false;
  // Per row, the columns [from, to) outside which every texel is transparent
  // (drawing them changes nothing). Empty: every column may be visible.
  std::vector<std::int32_t> visibleFrom, visibleTo;
  // Counts the times it was drawn into, so that copies made from it can tell they are out of date.
  std::uint64_t revision = 0;

  PixelBuffer() = default;
  PixelBuffer(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4, 0) {}
  // Its bytes left as they come, for a buffer drawn over whole before anything reads it.
  struct Uncleared {};
  PixelBuffer(int w, int h, Uncleared) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {}
  std::uint8_t* row(int y) { return bytes.data() + static_cast<std::size_t>(y) * width * 4; }
  const std::uint8_t* row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * width * 4; }

  void visibleColumns(int y, int& from, int& to) const {
    from = visibleFrom.empty() ? 0 : visibleFrom[y];
    to = visibleTo.empty() ? width : visibleTo[y];
  }

  static PixelBuffer fromImage(const Image& image);
  // Straight alpha again, as files and screenshots hold it.
  void copyInto(Image& image) const;
  // The bytes as they are, premultiplied, for straightening later (elsewhere).
  void copyPremultipliedInto(Image& image) const;
};

// Premultiplied colours back to straight alpha, in place: the inverse the
// rasteriser's files and screenshots are written with.
void straightenAlpha(Image& image);

}  // namespace engine
