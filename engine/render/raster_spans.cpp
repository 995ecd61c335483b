#include "engine/render/raster_spans.h"

#include <algorithm>
#include <cstring>

// The loops are written for the compiler to vectorise (the file is built with
// -O3); the clones add a wider instruction set where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TENARAI_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TENARAI_WIDE_CLONES
#endif

namespace engine::spans {

namespace {

// x / 255, rounded, for x in 0..255·255.
inline unsigned divide255(unsigned x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline int clampIndex(std::int64_t i, int size) {
  return static_cast<int>(std::clamp<std::int64_t>(i, 0, size - 1));
}

}  // namespace

void set(std::uint8_t* dst, int count, const std::uint8_t colour[4]) {
  std::uint32_t packed;
  std::memcpy(&packed, colour, 4);
  for (int i = 0; i < count; ++i) std::memcpy(dst + i * 4, &packed, 4);
}

TENARAI_WIDE_CLONES
void fill(std::uint8_t* dst, int count, const std::uint8_t colour[4], Blend blend) {
  if (blend == Blend::Additive) {
    for (int i = 0; i < count * 4; ++i)
      dst[i] = static_cast<std::uint8_t>(std::min(255, dst[i] + colour[i & 3]));
    return;
  }
  if (colour[3] == 255) return set(dst, count, colour);
  const unsigned keep = 255u - colour[3];
  for (int i = 0; i < count * 4; ++i)
    dst[i] = static_cast<std::uint8_t>(colour[i & 3] + divide255(dst[i] * keep));
}

TENARAI_WIDE_CLONES
void blend(std::uint8_t* dst, const std::uint8_t* src, int count, Blend blend, bool sourceOpaque) {
  if (blend == Blend::Additive) {
    for (int i = 0; i < count * 4; ++i) dst[i] = static_cast<std::uint8_t>(std::min(255, dst[i] + src[i]));
    return;
  }
  if (sourceOpaque) {
    std::memcpy(dst, src, static_cast<std::size_t>(count) * 4);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const unsigned keep = 255u - src[i * 4 + 3];
    for (int c = 0; c < 4; ++c)
      dst[i * 4 + c] = static_cast<std::uint8_t>(src[i * 4 + c] + divide255(dst[i * 4 + c] * keep));
  }
}

TENARAI_WIDE_CLONES
void tint(std::uint8_t* pixels, int count, const std::uint8_t tint[4]) {
  for (int i = 0; i < count * 4; ++i)
    pixels[i] = static_cast<std::uint8_t>(divide255(pixels[i] * tint[i & 3]));
}

void reverse(std::uint8_t* dst, const std::uint8_t* src, int count) {
  for (int i = 0; i < count; ++i) std::memcpy(dst + i * 4, src + (count - 1 - i) * 4, 4);
}

TENARAI_WIDE_CLONES
void lerpRows(std::uint16_t* out, const std::uint8_t* upper, const std::uint8_t* lower, int bytes,
              int weight) {
  const unsigned keep = (1u << kWeightBits) - weight;
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint16_t>(upper[i] * keep + lower[i] * weight);
}

TENARAI_WIDE_CLONES
void lerpColumns(std::uint8_t* out, const std::uint16_t* rows, const int* first, const int* second,
                 const std::uint8_t* weight, int count) {
  constexpr unsigned kOne = 1u << kWeightBits, kHalf = 1u << (2 * kWeightBits - 1);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t* a = rows + first[i] * 4;
    const std::uint16_t* b = rows + second[i] * 4;
    const unsigned w = weight[i], keep = kOne - w;
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<std::uint8_t>((a[c] * keep + b[c] * w + kHalf) >> (2 * kWeightBits));
  }
}

void sampleLine(std::uint8_t* out, const Texels& texels, std::int64_t s, std::int64_t t, std::int64_t ds,
                std::int64_t dt, int count) {
  constexpr unsigned kOne = 1u << kWeightBits, kHalf = 1u << (2 * kWeightBits - 1);
  constexpr int kFraction = 16, kDrop = kFraction - kWeightBits;
  const std::size_t stride = static_cast<std::size_t>(texels.width) * 4;
  for (int i = 0; i < count; ++i, s += ds, t += dt) {
    const std::int64_t column = s >> kFraction, row = t >> kFraction;
    const unsigned wx = static_cast<unsigned>(s >> kDrop) & (kOne - 1);
    const unsigned wy = static_cast<unsigned>(t >> kDrop) & (kOne - 1);
    const int x0 = clampIndex(column, texels.width), x1 = clampIndex(column + 1, texels.width);
    const int y0 = clampIndex(row, texels.height), y1 = clampIndex(row + 1, texels.height);
    const std::uint8_t* upper = texels.bytes + y0 * stride;
    const std::uint8_t* lower = texels.bytes + y1 * stride;
    for (int c = 0; c < 4; ++c) {
      const unsigned top = upper[x0 * 4 + c] * (kOne - wx) + upper[x1 * 4 + c] * wx;
      const unsigned bottom = lower[x0 * 4 + c] * (kOne - wx) + lower[x1 * 4 + c] * wx;
      out[i * 4 + c] =
          static_cast<std::uint8_t>((top * (kOne - wy) + bottom * wy + kHalf) >> (2 * kWeightBits));
    }
  }
}

}  // namespace engine::spans
