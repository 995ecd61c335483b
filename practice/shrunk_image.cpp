/*
 * Shrinks by adding every source pixel to the target pixel it falls in, then dividing the sums in
 * a second pass.
 */
#include "practice/shrunk_image.h"

#include <algorithm>
#include <cstdint>
#include <vector>

engine::Image shrunkImage(const engine::Image& picture, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0 || (width >= picture.width && height >= picture.height))
    return picture;
  // One side may still exceed the picture's; clamping it means each target pixel receives at least
  // one source pixel, so the count in sum[4] is never zero.
  width = std::min(width, picture.width);
  height = std::min(height, picture.height);
  engine::Image result(width, height);
  // Sums per target pixel: alpha-weighted red, green, blue, then alpha, then the pixel count.
  std::vector<std::uint64_t> sums(static_cast<size_t>(width) * height * 5, 0);
  for (int y = 0; y < picture.height; ++y) {
    // Five rows shrunk to two map to 0, 0, 0, 1, 1. The product is taken in long long so that it
    // cannot overflow int.
    const int ty = static_cast<int>(static_cast<long long>(y) * height / picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int tx = static_cast<int>(static_cast<long long>(x) * width / picture.width);
      const std::uint8_t* p = picture.at(x, y);
      std::uint64_t* sum = &sums[(static_cast<size_t>(ty) * width + tx) * 5];
      sum[0] += static_cast<std::uint64_t>(p[0]) * p[3];
      sum[1] += static_cast<std::uint64_t>(p[1]) * p[3];
      sum[2] += static_cast<std::uint64_t>(p[2]) * p[3];
      sum[3] += p[3];
      sum[4] += 1;
    }
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint64_t* sum = &sums[(static_cast<size_t>(y) * width + x) * 5];
      std::uint8_t* out = result.at(x, y);
      // Without any alpha there is no colour to average, and the division below would be by zero.
      if (sum[3] == 0) {
        out[0] = out[1] = out[2] = 255;
        out[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / sum[3]);
      out[3] = static_cast<std::uint8_t>(sum[3] / sum[4]);
    }
  return result;
}
