// The row kernels against plain arithmetic, over row lengths that meet every
// mix of wide, masked and narrow steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/render/raster_spans.h"

namespace {

TEST(RasterSpans, AlphaBlendingMatchesTheRoundedFormulaAtEveryRowLength) {
  std::mt19937 random(7);
  // The upper bound is included, and the fixed seed makes a failing row come back on every run.
  const auto byte = [&](int top) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution(0, top)(random));
  };
  for (int count = 1; count <= 41; ++count) {
    std::vector<std::uint8_t> src(static_cast<std::size_t>(count) * 4), dst(src.size());
    for (int i = 0; i < count; ++i) {
      // Clear, opaque and partial pixels mixed, premultiplied.
      const int kind = byte(2);
      const std::uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(255);
      // No colour exceeds its alpha, which keeps the blended sum within a byte: with alpha 100, at
      // most 100 + 155 = 255.
      for (int c = 0; c < 3; ++c) src[i * 4 + c] = byte(alpha);
      src[i * 4 + 3] = alpha;
      for (int c = 0; c < 4; ++c) dst[i * 4 + c] = byte(255);
    }
    std::vector<std::uint8_t> expected = dst;
    for (int i = 0; i < count * 4; ++i) {
      // The index finds the alpha of the pixel that byte i belongs to: for i = 6 it is 4 + 3 = 7.
      // With alpha 100, keep is 155, and a destination of 200 leaves (62000 + 255) / 510 = 122,
      // the nearest to 121.57.
      const unsigned keep = 255u - src[(i & ~3) + 3];
      // x/255 never falls on a half: round to nearest.
      expected[i] = static_cast<std::uint8_t>(src[i] + (expected[i] * keep * 2 + 255) / 510);
    }
    engine::spans::blend(dst.data(), src.data(), count, engine::Blend::Alpha, false);
    ASSERT_EQ(dst, expected) << count << " pixels";
  }
}

TEST(RasterSpans, TintingMatchesTheRoundedFormulaAtEveryRowLength) {
  std::mt19937 random(11);
  const auto byte = [&](int top) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution(0, top)(random));
  };
  // White has to leave each byte as it was and zero has to clear it. The mixed tints differ in
  // every channel, so a kernel that swapped channels would be noticed.
  for (const std::array<std::uint8_t, 4> tint : {std::array<std::uint8_t, 4>{255, 255, 255, 255},
                                                 {0, 0, 0, 0},
                                                 {200, 37, 128, 90},
                                                 {1, 254, 255, 17}}) {
    for (int count = 1; count <= 41; ++count) {
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count) * 4);
      // Runs of clear pixels, as a particle's picture has, between partial and opaque ones.
      for (int i = 0; i < count; ++i) {
        // Pixels 8 to 15, 24 to 31 and 40 are clear, so rows also end inside a clear run or just
        // after one.
        const bool clear = (i / 8) % 2 == 1;
        for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = clear ? 0 : byte(255);
      }
      std::vector<std::uint8_t> expected = pixels;
      for (int i = 0; i < count * 4; ++i)
        expected[i] = static_cast<std::uint8_t>((expected[i] * tint[i & 3] * 2 + 255) / 510);
      engine::spans::tint(pixels.data(), count, tint.data());
      ASSERT_EQ(pixels, expected) << count << " pixels, tint " << int(tint[0]) << " " << int(tint[1]);
    }
  }
}

TEST(RasterSpans, BilinearSamplesMatchThePlainFormulaAlongAnyLine) {
  std::mt19937 random(11);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  const int width = 13, height = 9;
  std::vector<std::uint8_t> texels(width * height * 4);
  for (std::uint8_t& texel : texels) texel = static_cast<std::uint8_t>(between(0, 255));
  // Positions outside the texture take the nearest edge texel, so x = -2 reads column 0.
  const auto at = [&](std::int64_t x, std::int64_t y, int c) {
    x = std::clamp<std::int64_t>(x, 0, width - 1), y = std::clamp<std::int64_t>(y, 0, height - 1);
    return static_cast<unsigned>(texels[(y * width + x) * 4 + c]);
  };
  for (int line = 0; line < 200; ++line) {
    const int count = between(1, 40);
    // From off the texture's edges to inside it, along every direction, in 16.16 texels.
    const std::int64_t s = between(-3 << 16, (width + 3) << 16), t = between(-3 << 16, (height + 3) << 16);
    // Steps reach 1.5 texels either way, so a long line can cross the whole texture and leave it
    // again.
    const std::int64_t ds = between(-3 << 15, 3 << 15), dt = between(-3 << 15, 3 << 15);
    std::vector<std::uint8_t> got(count * 4), expected(count * 4);
    engine::spans::sampleLine(got.data(), {texels.data(), width, height}, s, t, ds, dt, count);
    for (int i = 0; i < count; ++i) {
      // The shift rounds down for negative positions too: half a texel before the start, -32768,
      // gives x = -1 and a weight of 128.
      const std::int64_t x = (s + ds * i) >> 16, y = (t + dt * i) >> 16;
      const unsigned wx = ((s + ds * i) >> 8) & 255, wy = ((t + dt * i) >> 8) & 255;
      for (int c = 0; c < 4; ++c) {
        // The weights add up to 256, so the sum is at most 65280 and its half, 32640, fits in 15
        // bits. The bit dropped here can change the result, so it belongs to the formula the
        // kernel must match.
        const unsigned top = (at(x, y, c) * (256 - wx) + at(x + 1, y, c) * wx) >> 1;
        const unsigned bottom = (at(x, y + 1, c) * (256 - wx) + at(x + 1, y + 1, c) * wx) >> 1;
        // Adding 1 << 14, half the divisor, rounds to nearest. Four texels of 255 give (32640 *
        // 256 + 16384) >> 15 = 255, so full white stays white.
        expected[i * 4 + c] = static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + (1 << 14)) >> 15);
      }
    }
    ASSERT_EQ(got, expected) << "line " << line << ", " << count << " pixels";
  }
}

}  // namespace
