/*
 * Converts between straight-alpha images and premultiplied buffers, noting on the way in what lets
 * drawing skip work: full opacity and each row's visible span. The round trip can lose a little
 * colour, as both directions round to 8 bits.
 */
#include "engine/render/pixel_buffer.h"

namespace engine {

PixelBuffer PixelBuffer::fromImage(const Image& image) {
  PixelBuffer buffer(image.width, image.height);
  bool opaque = true;
  const std::size_t count = buffer.bytes.size();
  for (std::size_t i = 0; i < count; i += 4) {
    const unsigned alpha = image.pixels[i + 3];
    // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
    for (int c = 0; c < 3; ++c)
      buffer.bytes[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * alpha + 127) / 255);
    buffer.bytes[i + 3] = static_cast<std::uint8_t>(alpha);
    opaque = opaque && alpha == 255;
  }
  buffer.opaque = opaque;
  buffer.visibleFrom.assign(image.height, 0);
  buffer.visibleTo.assign(image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = buffer.row(y);
    // Alphas 0, 0, 9, 0 give the span [2, 3). A fully transparent row ends with from and to both
    // at the width, an empty span.
    int from = 0, to = image.width;
    while (from < to && row[from * 4 + 3] == 0) ++from;
    while (to > from && row[(to - 1) * 4 + 3] == 0) --to;
    buffer.visibleFrom[y] = from, buffer.visibleTo[y] = to;
  }
  return buffer;
}

void PixelBuffer::copyInto(Image& image) const {
  image.width = width;
  image.height = height;
  image.pixels.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const unsigned alpha = bytes[i + 3];
    for (int c = 0; c < 3; ++c) {
      // Alpha 0 would divide by zero and has no colour to recover. Colour 100 at alpha 128 gives
      // 25564 / 128 = 199; a colour above its alpha would pass 255, hence the clamp below.
      const unsigned value = alpha == 0 ? 0 : (bytes[i + c] * 255u + alpha / 2) / alpha;
      image.pixels[i + c] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
    }
    image.pixels[i + 3] = static_cast<std::uint8_t>(alpha);
  }
}

}  // namespace engine
