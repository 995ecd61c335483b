/*
 * Converts between straight-alpha images and the premultiplied pixels of a buffer. Going in, one
 * pass premultiplies and finds out whether the whole picture is opaque, and a second trims the
 * clear ends of each row. Going out, the bytes are copied and then divided by alpha in place.
 */
#include "engine/render/pixel_buffer.h"

namespace engine {

PixelBuffer PixelBuffer::fromImage(const Image& image) {
  PixelBuffer buffer(image.width, image.height, Uncleared{});
  bool opaque = true;
  const std::size_t count = buffer.bytes.size();
  for (std::size_t i = 0; i < count; i += 4) {
    const unsigned alpha = image.pixels[i + 3];
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (int c = 0; c < 3; ++c)
      buffer.bytes[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * alpha + 127) / 255);
    buffer.bytes[i + 3] = static_cast<std::uint8_t>(alpha);
    opaque = opaque && alpha == 255;
  }
  buffer.opaque = opaque;
  buffer.visibleFrom.assign(image.height, 0);
  buffer.visibleTo.assign(image.height, 0);
  // A row that is clear throughout ends with from == to == width, an empty span.
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = buffer.row(y);
    int from = 0, to = image.width;
    while (from < to && row[from * 4 + 3] == 0) ++from;
    while (to > from && row[(to - 1) * 4 + 3] == 0) --to;
    buffer.visibleFrom[y] = from, buffer.visibleTo[y] = to;
  }
  return buffer;
}

void PixelBuffer::copyInto(Image& image) const {
  copyPremultipliedInto(image);
  straightenAlpha(image);
}

void PixelBuffer::copyPremultipliedInto(Image& image) const {
  image.width = width;
  image.height = height;
  image.pixels.assign(bytes.begin(), bytes.end());
}

void straightenAlpha(Image& image) {
  std::uint8_t* pixel = image.pixels.data();
  std::uint8_t* const end = pixel + image.pixels.size();
  // Most of a picture is clear paper or solid ink, which stay as they are.
  for (; pixel < end; pixel += 4) {
    const unsigned alpha = pixel[3];
    if (alpha == 255) continue;
    if (alpha == 0) {
      pixel[0] = pixel[1] = pixel[2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      // A channel greater than its alpha would wrap without the clamp: 130 at alpha 128 gives 259.
      const unsigned value = (pixel[c] * 255u + alpha / 2) / alpha;
      pixel[c] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
    }
  }
}

}  // namespace engine
