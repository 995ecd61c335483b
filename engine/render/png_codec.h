#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Encodes an image as an RGBA PNG. With `upsideDown` the last row is written
// first. Empty for an empty image.
std::vector<std::uint8_t> encodePng(const Image& image, bool upsideDown = false);

}  // namespace engine
