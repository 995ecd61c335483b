/*
 * Decodes arbitrary bytes as a PNG and traps unless both sides respect kMaxPictureSide and pixels
 * holds width × height × 4 elements.
 */
#include "engine/render/png_codec.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::Image image = engine::decodePng(data, size);
  if (image.width > engine::kMaxPictureSide || image.height > engine::kMaxPictureSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    __builtin_trap();
  return 0;
}
