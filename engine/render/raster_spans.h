#pragma once

#include <cstdint>

#include "engine/render/blend.h"

// Row kernels of the software rasteriser. Pixels are premultiplied RGBA bytes;
// every result is exact integer arithmetic, so any thread and any instruction
// set gives the same bytes.
namespace engine::spans {

// Texel weights are 8-bit fractions: 0 takes the first texel, 255 nearly the second.
constexpr int kWeightBits = 8;

// Sets pixels to the colour, transparent or not.
void set(std::uint8_t* dst, int count, const std::uint8_t colour[4]);
void fill(std::uint8_t* dst, int count, const std::uint8_t colour[4], Blend blend);
void blend(std::uint8_t* dst, const std::uint8_t* src, int count, Blend blend, bool sourceOpaque);
// Multiplies by a premultiplied tint.
void tint(std::uint8_t* pixels, int count, const std::uint8_t tint[4]);
// Reverses the pixel order of `count` pixels from `src` into `dst`.
void reverse(std::uint8_t* dst, const std::uint8_t* src, int count);

// Blends two texture rows by `weight` into 16-bit channels (value × 128).
void lerpRows(std::uint16_t* out, const std::uint8_t* upper, const std::uint8_t* lower, int bytes,
              int weight);
// Blends neighbouring texels of lerped rows: pixel i takes texels first[i] and
// second[i] (texel indices into `rows`) by weight[i].
void lerpColumns(std::uint8_t* out, const std::uint16_t* rows, const int* first, const int* second,
                 const std::uint8_t* weight, int count);

// The other order, for pictures drawn larger than their texels, where one
// row of texels serves several rows of pixels: blends texels first[i] and
// second[i] of one texture row into 16-bit channels (value × 128), then two such rows.
void lerpTexels(std::uint16_t* out, const std::uint8_t* row, const int* first, const int* second,
                const std::uint8_t* weight, int count);
void lerpLerped(std::uint8_t* out, const std::uint16_t* upper, const std::uint16_t* lower, int bytes,
                int weight);

// Bilinear samples along a line through the texture, positions in 16.16 texel
// units already offset by half a texel, clamped at the edges.
struct Texels {
  const std::uint8_t* bytes;
  int width, height;
};
void sampleLine(std::uint8_t* out, const Texels& texels, std::int64_t s, std::int64_t t, std::int64_t ds,
                std::int64_t dt, int count);

}  // namespace engine::spans
