// The row kernels against plain arithmetic, over every row length that
// meets a different mix of wide, masked and narrow steps.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/raster_spans.h"

namespace {

TEST(RasterSpans, AlphaBlendingMatchesTheRoundedFormulaAtEveryRowLength) {
  std::mt19937 random(7);
  const auto byte = [&](int top) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution(0, top)(random));
  };
  for (int count = 1; count <= 41; ++count) {
    std::vector<std::uint8_t> src(static_cast<std::size_t>(count) * 4), dst(src.size());
    for (int i = 0; i < count; ++i) {
      // Clear, opaque and partial pixels mixed, premultiplied.
      const int kind = byte(2);
      const std::uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(255);
      for (int c = 0; c < 3; ++c) src[i * 4 + c] = byte(alpha);
      src[i * 4 + 3] = alpha;
      for (int c = 0; c < 4; ++c) dst[i * 4 + c] = byte(255);
    }
    std::vector<std::uint8_t> expected = dst;
    for (int i = 0; i < count * 4; ++i) {
      const unsigned keep = 255u - src[(i & ~3) + 3];
      // x/255 never falls on a half: round to nearest.
      expected[i] = static_cast<std::uint8_t>(src[i] + (expected[i] * keep * 2 + 255) / 510);
    }
    engine::spans::blend(dst.data(), src.data(), count, engine::Blend::Alpha, false);
    ASSERT_EQ(dst, expected) << count << " pixels";
  }
}

}  // namespace
