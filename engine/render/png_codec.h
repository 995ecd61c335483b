#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Encodes an image as an RGBA PNG. With `upsideDown` the last row is written
// first. Empty for an empty image.
std::vector<std::uint8_t> encodePng(const Image& image, bool upsideDown = false);

// Pictures are read back from the writable directory, so any bytes may reach
// the decoder. Wider or taller pictures, and larger files, are refused.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::size_t kMaxPictureFileBytes = 64 << 20;

// Decodes a PNG of any colour type to RGBA; empty when the bytes are not a
// whole, sound PNG within the limits above.
Image decodePng(const std::uint8_t* bytes, std::size_t size);

}  // namespace engine
