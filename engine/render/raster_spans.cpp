/*
 * Works on runs of RGBA pixels with premultiplied colour: filling, blending, tinting, mirroring
 * and bilinear sampling. Wide loops take eight or four pixels at a time where the processor
 * allows, and narrower ones finish the run with the same rounding. Sampling is done at once by
 * sampleLine, or in two passes through a 16-bit row: lerpRows or lerpTexels weighs bytes along one
 * axis, then lerpColumns or lerpLerped weighs the result along the other and rounds it back to
 * bytes.
 */
#include "engine/render/raster_spans.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Functions marked with the avx2 target are compiled for it even when the rest of the file is not,
// so each call into them from ordinary code has to be guarded by kHasAvx2.
#define TENARAI_AVX2_PATH 1
#endif

// The loops are written for the compiler to vectorise (the file is built with
// -O3); the clones add a wider instruction set where the processor has it.
// Not under the thread sanitizer: the loader runs the clones' resolvers before
// its runtime is up, and the instrumented resolvers crash.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define TENARAI_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TENARAI_WIDE_CLONES
#endif

namespace engine::spans {

namespace {

// x / 255, rounded, for x in 0..255·255.
inline unsigned divide255(unsigned x) {
  // Adding the high byte makes up for dividing by 256 instead of 255: 65025 becomes 65153, plus
  // 254 is 65407, whose high byte is 255. The shift alone would give 254.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Takes the index in 64 bits so that a position far outside the texture is clamped before it is
// narrowed. The size must be at least 1, since std::clamp needs its bounds in order.
inline int clampIndex(std::int64_t i, int size) {
  return static_cast<int>(std::clamp<std::int64_t>(i, 0, size - 1));
}

#if defined(TENARAI_AVX2_PATH)
// Premultiplied `source` over `below`, eight pixels.
__attribute__((target("avx2"))) inline __m256i overTheBelow(__m256i source, __m256i below) {
  const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128), full = _mm256_set1_epi16(255);
  // Each pixel's alpha spread over its four 16-bit channels: pixels 0 and 1
  // of each half, then 2 and 3, as unpacking the bytes lays them out.
  const __m256i firstPair = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                             -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i secondPair = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                              11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  // An index of -1 shuffles in a zero byte, so each alpha arrives as a 16-bit number. What is left
  // of 255 is the share of the pixel below that still shows through.
  const __m256i keepLow = _mm256_sub_epi16(full, _mm256_shuffle_epi8(source, firstPair));
  const __m256i keepHigh = _mm256_sub_epi16(full, _mm256_shuffle_epi8(source, secondPair));
  // The steps of divide255 in every 16-bit lane. Products may exceed 32767, so the shifts have to
  // be logical ones: an arithmetic shift would take the top bit for a sign.
  __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(below, zero), keepLow), round);
  __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(below, zero), keepHigh), round);
  low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
  high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
  // Unpacking and packing both work within each 128-bit half, so the pixels come back in their own
  // order. With premultiplied colours the sum stays within 255, as the source is at most alpha and
  // the kept part at most 255 - alpha.
  return _mm256_adds_epu8(source, _mm256_packus_epi16(low, high));
}

// Eight pixels at a time where the processor has the instructions; the same
// arithmetic as the four-pixel loop in blend().
__attribute__((target("avx2"))) void blendEightAtATime(std::uint8_t* dst, const std::uint8_t* src,
                                                       int count) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // The last few pixels go through masks rather than a slower narrow loop.
  for (int i = 0; i < count; i += 8) {
    // Lane k is set while k < count - i: with three pixels left, lanes 0 to 2 are all ones and the
    // others zero. Masked loads give zero in the unset lanes, and masked stores leave the memory
    // past the run untouched.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
    const bool whole = i + 8 <= count;
    const __m256i* from = reinterpret_cast<const __m256i*>(src + i * 4);
    __m256i* to = reinterpret_cast<__m256i*>(dst + i * 4);
    const __m256i source =
        whole ? _mm256_loadu_si256(from) : _mm256_maskload_epi32(reinterpret_cast<const int*>(from), mask);
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(source, alphaBits), alphaBits);
    __m256i result = source;
    // testc is true when every lane inside the mask is opaque, and the source can then be stored
    // without reading dst. Lanes past the end were loaded as zero and look transparent, so the
    // test has to go by the mask.
    if (!_mm256_testc_si256(opaque, mask)) {
      // The whole pixel is tested, not just its alpha: a pixel with alpha 0 but some colour still
      // adds that colour to what is below.
      if (_mm256_testz_si256(source, source)) continue;
      result = overTheBelow(source, whole ? _mm256_loadu_si256(to)
                                          : _mm256_maskload_epi32(reinterpret_cast<const int*>(to), mask));
    }
    if (whole) {
      _mm256_storeu_si256(to, result);
    } else {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(to), mask, result);
    }
  }
}

// Asked once, during static initialisation. Until then it reads as false, which only selects the
// narrower loops.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

// Moves each pixel as one 32-bit word through memcpy, so neither pointer needs to be aligned, and
// byte order does not matter because the word is never taken apart.
void set(std::uint8_t* dst, int count, const std::uint8_t colour[4]) {
  std::uint32_t packed;
  std::memcpy(&packed, colour, 4);
  for (int i = 0; i < count; ++i) std::memcpy(dst + i * 4, &packed, 4);
}

// The colour must already be premultiplied. Red 100 at alpha 128 over a red of 200 gives 100 +
// divide255(200 * 127) = 100 + 100 = 200.
TENARAI_WIDE_CLONES
void fill(std::uint8_t* dst, int count, const std::uint8_t colour[4], Blend blend) {
  // Additive sums every channel, alpha included, and stops at 255: 200 + 100 gives 255, where a
  // bare cast would wrap to 44.
  if (blend == Blend::Additive) {
    for (int i = 0; i < count * 4; ++i)
      dst[i] = static_cast<std::uint8_t>(std::min(255, dst[i] + colour[i & 3]));
    return;
  }
  // At alpha 255 nothing of the pixels below is kept, so the blend comes down to a plain
  // overwrite.
  if (colour[3] == 255) return set(dst, count, colour);
  const unsigned keep = 255u - colour[3];
  for (int i = 0; i < count * 4; ++i)
    dst[i] = static_cast<std::uint8_t>(colour[i & 3] + divide255(dst[i] * keep));
}

// `sourceOpaque` is the caller's promise that every alpha in src is 255; it is not checked, and
// the pixels are then copied as they are. Additive is decided first, so opaque sources still add.
// The two runs must not overlap, because memcpy does not allow it.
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
#if defined(TENARAI_AVX2_PATH)
  // This path finishes the tail itself with masks, so nothing is left for the loops below.
  if (kHasAvx2) return blendEightAtATime(dst, src, count);
#endif
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time; the same arithmetic as the loop below.
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
  const __m128i opaque = _mm_set1_epi32(-1);
  for (; i + 4 <= count; i += 4) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    // Runs of opaque or transparent pixels are common: take them whole.
    const int alphas =
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(source, 24), _mm_srli_epi32(opaque, 24)));
    // Both sides of the comparison were shifted right by 24, which leaves three zero bytes in each
    // pixel that match anyway. All sixteen bits are therefore set exactly when the four alphas are
    // 255.
    if (alphas == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), source);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(source, zero)) == 0xffff) continue;
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    __m128i alpha = _mm_srli_epi32(source, 24);
    // Spreads alpha without a byte shuffle, which SSE2 lacks: 0x80 becomes 0x00800080, and
    // unpacking the register with itself by 32 bits then doubles that, filling the four channels
    // of pixels 0 and 1 in one register and of 2 and 3 in the other.
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i keepLow = _mm_sub_epi16(full, _mm_unpacklo_epi32(alpha, alpha));
    const __m128i keepHigh = _mm_sub_epi16(full, _mm_unpackhi_epi32(alpha, alpha));
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), keepLow), round);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), keepHigh), round);
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    const __m128i kept = _mm_packus_epi16(low, high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_adds_epu8(source, kept));
  }
#endif
  // Takes up to three pixels after the SSE2 loop, or the whole run where that loop is not
  // compiled. Alpha follows the same formula as colour: 128 over 128 gives 128 + divide255(128 *
  // 127) = 128 + 64 = 192.
  for (; i < count; ++i) {
    const unsigned keep = 255u - src[i * 4 + 3];
    for (int c = 0; c < 4; ++c)
      dst[i * 4 + c] = static_cast<std::uint8_t>(src[i * 4 + c] + divide255(dst[i * 4 + c] * keep));
  }
}

#if defined(TENARAI_AVX2_PATH)
// Eight pixels at a time; the same arithmetic as tint()'s own loops.
static __attribute__((target("avx2"))) int tintEightAtATime(std::uint8_t* pixels, int count,
                                                            const std::uint8_t tint[4]) {
  const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128);
  // The four factors repeat for each pixel, in step with the channels once they are unpacked to 16
  // bits.
  const __m256i by =
      _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3], tint[0],
                        tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(pixels + i * 4);
    const __m256i source = _mm256_loadu_si256(at);
    // A particle's picture is mostly clear: nothing to scale there.
    if (_mm256_testz_si256(source, source)) continue;
    __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(source, zero), by), round);
    __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(source, zero), by), round);
    low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
    _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
  }
  // A multiple of eight, from which tint() carries on with its narrower loops.
  return i;
}
#endif

// Scales each channel in place by its factor over 255: 200 by 128 gives divide255(25600) = 100,
// and a factor of 255 changes nothing. Pixels stay premultiplied as long as no colour factor
// exceeds the alpha factor.
void tint(std::uint8_t* pixels, int count, const std::uint8_t tint[4]) {
  int i = 0;
#if defined(TENARAI_AVX2_PATH)
  // All the loops share i, each starting where the wider one stopped: 15 pixels go as 8, then 4,
  // then 3 one channel at a time.
  if (kHasAvx2) i = tintEightAtATime(pixels, count, tint);
#endif
#if defined(__SSE2__)
  // Four pixels at a time, 16-bit products: 255·255 + 128 plus its own high byte stays below 65536.
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
  const __m128i by = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
  for (; i + 4 <= count; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(pixels + i * 4);
    const __m128i source = _mm_loadu_si128(at);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(source, zero)) == 0xffff) continue;
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), by), round);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), by), round);
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    _mm_storeu_si128(at, _mm_packus_epi16(low, high));
  }
#endif
  for (int b = i * 4; b < count * 4; ++b)
    pixels[b] = static_cast<std::uint8_t>(divide255(pixels[b] * tint[b & 3]));
}

// Pixels change places but keep the order of their channels. The runs must be separate: in place,
// the second half would read pixels that had already been overwritten.
void reverse(std::uint8_t* dst, const std::uint8_t* src, int count) {
  for (int i = 0; i < count; ++i) std::memcpy(dst + i * 4, src + (count - 1 - i) * 4, 4);
}

// Lerped texels are held as value × 128 so that they fit signed 16-bit
// arithmetic; a second blend by 8-bit weights brings them back to bytes.
constexpr int kLerpedDrop = 1;
// Two weighings by 256 add 16 bits, and one was dropped in between, which leaves 15. A full 255 is
// held as 255 * 256 / 2 = 32640; weighed again it is 8355840, and with the half added and 15 bits
// dropped it is 255 once more.
constexpr int kBackShift = 2 * kWeightBits - kLerpedDrop;
// Half of the final divisor, so that the last shift rounds to nearest. The first pass simply
// truncates its one bit.
constexpr unsigned kBackHalf = 1u << (kBackShift - 1);

#if defined(__SSE2__)
// (a·(256 − w) + b·w) for the four 16-bit channels of one pixel in each half of `ab`
// (a and b interleaved), as 32-bit sums.
inline __m128i weighPair(__m128i ab, unsigned w) {
  // The low half of each lane weighs a and the high half b, matching their interleaving: w = 64
  // gives 0x004000c0. madd multiplies signed 16-bit values, which is why lerped texels must stay
  // below 32768.
  const __m128i weights = _mm_set1_epi32(static_cast<int>(((w << 16) | ((1u << kWeightBits) - w))));
  return _mm_madd_epi16(ab, weights);
}
#endif

// `weight` is the lower row's share out of 256, and `bytes` counts channels, four to a pixel. With
// 100 above and 200 below at weight 64, (19200 + 12800) >> 1 = 16000, which is 125 * 128.
TENARAI_WIDE_CLONES
void lerpRows(std::uint16_t* out, const std::uint8_t* upper, const std::uint8_t* lower, int bytes,
              int weight) {
  const unsigned keep = (1u << kWeightBits) - weight;
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint16_t>((upper[i] * keep + lower[i] * weight) >> kLerpedDrop);
}

// Second pass over a row held as value * 128: output pixel i mixes texels first[i] and second[i],
// with weight[i] as the share of the second. The indices count texels, not channels, and must
// already lie inside the row, as they are used unchecked.
void lerpColumns(std::uint8_t* out, const std::uint16_t* rows, const int* first, const int* second,
                 const std::uint8_t* weight, int count) {
  constexpr unsigned kOne = 1u << kWeightBits;
  int i = 0;
#if defined(__SSE2__)
  const __m128i half = _mm_set1_epi32(kBackHalf);
  for (; i + 2 <= count; i += 2) {
    __m128i sums[2];
    for (int k = 0; k < 2; ++k) {
      // Loads exactly eight bytes, one texel of four 16-bit channels, so the last texel of the row
      // can be read without running past it.
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows + first[i + k] * 4));
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows + second[i + k] * 4));
      sums[k] =
          _mm_srli_epi32(_mm_add_epi32(weighPair(_mm_unpacklo_epi16(a, b), weight[i + k]), half), kBackShift);
    }
    // The sums are at most 255 by now, so neither of the saturating packs alters them.
    const __m128i words = _mm_packs_epi32(sums[0], sums[1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(words, words));
  }
#endif
  for (; i < count; ++i) {
    const std::uint16_t* a = rows + first[i] * 4;
    const std::uint16_t* b = rows + second[i] * 4;
    const unsigned w = weight[i], keep = kOne - w;
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<std::uint8_t>((a[c] * keep + b[c] * w + kBackHalf) >> kBackShift);
  }
}

// First pass along a row of bytes: mixes two texels for each output pixel and leaves value * 128,
// the form lerpLerped takes for both its rows. As in lerpColumns, the indices are in texels and
// are not checked.
void lerpTexels(std::uint16_t* out, const std::uint8_t* row, const int* first, const int* second,
                const std::uint8_t* weight, int count) {
  constexpr unsigned kOne = 1u << kWeightBits;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 2 <= count; i += 2) {
    __m128i sums[2];
    for (int k = 0; k < 2; ++k) {
      int texelA, texelB;
      std::memcpy(&texelA, row + first[i + k] * 4, 4);
      std::memcpy(&texelB, row + second[i + k] * 4, 4);
      const __m128i a = _mm_cvtsi32_si128(texelA), b = _mm_cvtsi32_si128(texelB);
      const __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero);
      sums[k] = _mm_srli_epi32(weighPair(ab, weight[i + k]), kLerpedDrop);
    }
    // This pack saturates at 32767 as a signed value; the largest lerped channel is 32640, so it
    // goes through whole.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packs_epi32(sums[0], sums[1]));
  }
#endif
  for (; i < count; ++i) {
    const std::uint8_t* a = row + first[i] * 4;
    const std::uint8_t* b = row + second[i] * 4;
    const unsigned w = weight[i], keep = kOne - w;
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<std::uint16_t>((a[c] * keep + b[c] * w) >> kLerpedDrop);
  }
}

// Second pass between two rows that are already lerped. 16000 (125) and 25600 (200) at weight 128
// give (2048000 + 3276800 + 16384) >> 15 = 163, that is 162.5 rounded up.
void lerpLerped(std::uint8_t* out, const std::uint16_t* upper, const std::uint16_t* lower, int bytes,
                int weight) {
  const unsigned keep = (1u << kWeightBits) - weight;
  int i = 0;
#if defined(__SSE2__)
  const __m128i half = _mm_set1_epi32(kBackHalf);
  // Each turn makes sixteen output bytes from two groups of eight 16-bit channels; up to fifteen
  // bytes are left to the loop below.
  for (; i + 16 <= bytes; i += 16) {
    __m128i words[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i + k * 8));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i + k * 8));
      const __m128i low =
          _mm_srli_epi32(_mm_add_epi32(weighPair(_mm_unpacklo_epi16(a, b), weight), half), kBackShift);
      const __m128i high =
          _mm_srli_epi32(_mm_add_epi32(weighPair(_mm_unpackhi_epi16(a, b), weight), half), kBackShift);
      words[k] = _mm_packs_epi32(low, high);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words[0], words[1]));
  }
#endif
  for (; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((upper[i] * keep + lower[i] * weight + kBackHalf) >> kBackShift);
}

#if defined(TENARAI_AVX2_PATH)
namespace {

// The helpers need the same target as the function that calls them, or the compiler could not
// inline them into it.
#define TENARAI_AVX2 __attribute__((target("avx2"))) inline

// The comparison is signed, so a column of -1, left of the texture, becomes 0 and not the last
// one.
TENARAI_AVX2 __m256i clampTo(__m256i v, __m256i top) {
  return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), top);
}

// 8-bit weights w as 32-bit (w << 16) | (256 − w), to weigh (first, second) pairs.
TENARAI_AVX2 __m256i pairWeights(__m256i w) {
  return _mm256_or_si256(_mm256_slli_epi32(w, 16), _mm256_sub_epi32(_mm256_set1_epi32(1 << kWeightBits), w));
}

// Pixel k of each half from its texels' channels as (left, right) 16-bit
// pairs in the upper and lower rows, weighed by pixel k's weights.
template <int k>
TENARAI_AVX2 __m256i samplePixel(__m256i upper, __m256i lower, __m256i wx, __m256i wy) {
  // 0x55 is the two-bit field 01 four times over, so k * 0x55 picks element k for all four places,
  // giving every channel of the pixel the same weights. The shuffle needs a compile-time constant,
  // hence the template parameter.
  const __m256i weightsX = _mm256_shuffle_epi32(wx, k * 0x55), weightsY = _mm256_shuffle_epi32(wy, k * 0x55);
  const __m256i top = _mm256_srli_epi32(_mm256_madd_epi16(upper, weightsX), kLerpedDrop);
  const __m256i bottom = _mm256_srli_epi32(_mm256_madd_epi16(lower, weightsX), kLerpedDrop);
  // Both rows are at most 32640 here, so each fits a 16-bit half: upper row low, lower row high,
  // the order in which weightsY holds its two shares.
  const __m256i rows = _mm256_or_si256(top, _mm256_slli_epi32(bottom, 16));
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(rows, weightsY), _mm256_set1_epi32(kBackHalf)),
                           kBackShift);
}

// Eight bilinear samples at a time; the same arithmetic as sampleLine's own
// loop. Positions must fit 32 bits over the whole run. Returns the pixels done.
TENARAI_AVX2 int sampleEightAtATime(std::uint8_t* out, const Texels& texels, std::int32_t s, std::int32_t t,
                                    std::int32_t ds, std::int32_t dt, int count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i lastColumn = _mm256_set1_epi32(texels.width - 1),
                lastRow = _mm256_set1_epi32(texels.height - 1);
  const __m256i one = _mm256_set1_epi32(1), byte = _mm256_set1_epi32(0xff);
  const __m256i width = _mm256_set1_epi32(texels.width);
  const int* base = reinterpret_cast<const int*>(texels.bytes);
  // Lane k starts k steps into the run. Positions are fixed point with 16 fraction bits, and stepS
  // and stepT then move all eight lanes on together.
  __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(ds)));
  __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dt)));
  const __m256i stepS = _mm256_set1_epi32(ds * 8), stepT = _mm256_set1_epi32(dt * 8);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // The arithmetic shift rounds down, also below zero: -0.5 is column -1 with a weight of 128,
    // so the second texel of the pair is column 0.
    const __m256i column = _mm256_srai_epi32(sv, 16), row = _mm256_srai_epi32(tv, 16);
    const __m256i wx = pairWeights(_mm256_and_si256(_mm256_srai_epi32(sv, 8), byte));
    const __m256i wy = pairWeights(_mm256_and_si256(_mm256_srai_epi32(tv, 8), byte));
    // Each neighbour is clamped on its own, after the one is added, so at the right edge both
    // texels are the last column and the gathers stay inside the texture.
    const __m256i x0 = clampTo(column, lastColumn), x1 = clampTo(_mm256_add_epi32(column, one), lastColumn);
    const __m256i y0 = _mm256_mullo_epi32(clampTo(row, lastRow), width);
    const __m256i y1 = _mm256_mullo_epi32(clampTo(_mm256_add_epi32(row, one), lastRow), width);
    // Indices count whole texels from the start of the picture, with rows following each other
    // without gaps; the scale of 4 turns them into byte offsets.
    const __m256i a = _mm256_i32gather_epi32(base, _mm256_add_epi32(y0, x0), 4);
    const __m256i b = _mm256_i32gather_epi32(base, _mm256_add_epi32(y0, x1), 4);
    const __m256i c = _mm256_i32gather_epi32(base, _mm256_add_epi32(y1, x0), 4);
    const __m256i d = _mm256_i32gather_epi32(base, _mm256_add_epi32(y1, x1), 4);
    // Pixels k and k + 4, their channels as (first, second) 16-bit pairs.
    const __m256i upperLow = _mm256_unpacklo_epi8(a, b), upperHigh = _mm256_unpackhi_epi8(a, b);
    const __m256i lowerLow = _mm256_unpacklo_epi8(c, d), lowerHigh = _mm256_unpackhi_epi8(c, d);
    const __m256i p0 =
        samplePixel<0>(_mm256_unpacklo_epi8(upperLow, zero), _mm256_unpacklo_epi8(lowerLow, zero), wx, wy);
    const __m256i p1 =
        samplePixel<1>(_mm256_unpackhi_epi8(upperLow, zero), _mm256_unpackhi_epi8(lowerLow, zero), wx, wy);
    const __m256i p2 =
        samplePixel<2>(_mm256_unpacklo_epi8(upperHigh, zero), _mm256_unpacklo_epi8(lowerHigh, zero), wx, wy);
    const __m256i p3 =
        samplePixel<3>(_mm256_unpackhi_epi8(upperHigh, zero), _mm256_unpackhi_epi8(lowerHigh, zero), wx, wy);
    // Each p holds pixel k in its lower half and k + 4 in its upper. The packs work within halves
    // too, so the bytes come out as pixels 0 to 7 with no reordering.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(p0, p1), _mm256_packs_epi32(p2, p3));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), bytes);
    sv = _mm256_add_epi32(sv, stepS), tv = _mm256_add_epi32(tv, stepT);
  }
  return i;
}

// Whether every position of the run, and eight steps past it, fits 32 bits with room for the arithmetic.
bool fitsThirtyTwoBits(std::int64_t start, std::int64_t step, int count) {
  // With 16 fraction bits this is 16384 texels either side of zero. Positions change evenly, so
  // testing both ends covers all those between. The tighter limit on the step keeps step * 8 in
  // range, and the eight extra steps cover the advance after the last group.
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  const std::int64_t end = start + step * (count + 8);
  return start > -kLimit && start < kLimit && end > -kLimit && end < kLimit && step > -kLimit / 8 &&
         step < kLimit / 8;
}

}  // namespace
#endif

// Samples along a straight line from (s, t), moving by (ds, dt) per pixel, all with 16 fraction
// bits. s = 0x14000 is 1.25: columns 1 and 2 with weight 64, so 100 and 200 give 125. Positions
// outside the texture take its edge texels, and the texture needs at least one row and one column.
void sampleLine(std::uint8_t* out, const Texels& texels, std::int64_t s, std::int64_t t, std::int64_t ds,
                std::int64_t dt, int count) {
  int done = 0;
#if defined(TENARAI_AVX2_PATH)
  // Gathers index texels by 32 bits.
  if (kHasAvx2 && static_cast<std::int64_t>(texels.width) * texels.height < (std::int64_t{1} << 29) &&
      fitsThirtyTwoBits(s, ds, count) && fitsThirtyTwoBits(t, dt, count)) {
    done = sampleEightAtATime(out, texels, static_cast<std::int32_t>(s), static_cast<std::int32_t>(t),
                              static_cast<std::int32_t>(ds), static_cast<std::int32_t>(dt), count);
    // Moves on past the finished pixels in 64 bits. After the wide path at most seven are left;
    // otherwise `done` is 0 and the loop below takes the whole run.
    out += done * 4, s += ds * done, t += dt * done, count -= done;
  }
#endif
  constexpr unsigned kOne = 1u << kWeightBits;
  // Only the top 8 of the 16 fraction bits become the weight; the rest are dropped.
  constexpr int kFraction = 16, kDrop = kFraction - kWeightBits;
  const std::size_t stride = static_cast<std::size_t>(texels.width) * 4;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(kBackHalf);
  // The two texels of a row, interleaved channel by channel as 16-bit values.
  const auto pair = [&](const std::uint8_t* row, int x0, int x1) {
    int a, b;
    std::memcpy(&a, row + x0 * 4, 4);
    std::memcpy(&b, row + x1 * 4, 4);
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)), zero);
  };
#endif
  for (int i = 0; i < count; ++i, s += ds, t += dt) {
    const std::int64_t column = s >> kFraction, row = t >> kFraction;
    // Masking the low bits also works for negative positions: -0.25 is column -1 with weight 192,
    // three quarters of the way to column 0.
    const unsigned wx = static_cast<unsigned>(s >> kDrop) & (kOne - 1);
    const unsigned wy = static_cast<unsigned>(t >> kDrop) & (kOne - 1);
    const int x0 = clampIndex(column, texels.width), x1 = clampIndex(column + 1, texels.width);
    const int y0 = clampIndex(row, texels.height), y1 = clampIndex(row + 1, texels.height);
    const std::uint8_t* upper = texels.bytes + y0 * stride;
    const std::uint8_t* lower = texels.bytes + y1 * stride;
#if defined(__SSE2__)
    // Rows are weighed across first and lose their one bit here, before the vertical weighing. The
    // order and the truncation have to match samplePixel and the plain loop, or pixels at the end
    // of a run would differ from the rest.
    const __m128i top = _mm_srli_epi32(weighPair(pair(upper, x0, x1), wx), kLerpedDrop);
    const __m128i bottom = _mm_srli_epi32(weighPair(pair(lower, x0, x1), wx), kLerpedDrop);
    // Narrows both rows to 16 bits and interleaves them as (top, bottom) pairs, the layout
    // weighPair expects.
    const __m128i rows = _mm_unpacklo_epi16(_mm_packs_epi32(top, top), _mm_packs_epi32(bottom, bottom));
    const __m128i value = _mm_srli_epi32(_mm_add_epi32(weighPair(rows, wy), half), kBackShift);
    const __m128i words = _mm_packs_epi32(value, value);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + i * 4, &bytes, 4);
#else
    for (int c = 0; c < 4; ++c) {
      const unsigned top = (upper[x0 * 4 + c] * (kOne - wx) + upper[x1 * 4 + c] * wx) >> kLerpedDrop;
      const unsigned bottom = (lower[x0 * 4 + c] * (kOne - wx) + lower[x1 * 4 + c] * wx) >> kLerpedDrop;
      out[i * 4 + c] = static_cast<std::uint8_t>((top * (kOne - wy) + bottom * wy + kBackHalf) >> kBackShift);
    }
#endif
  }
}

}  // namespace engine::spans
