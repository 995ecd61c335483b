/*
 * Decodes in one forward pass: the lead byte fixes the sequence length, continuation bytes add six
 * bits each, and the result is checked before it is kept.
 */
#include "engine/text/utf8.h"

namespace engine {

std::u32string decodeUtf8(const std::string& text) {
  constexpr char32_t kReplacement = 0xfffd;
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xe  ? 3
                 : (lead >> 3) == 0x1e ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // For 0xC3 0xA9 the length is 2: 0xC3 & 0x1f is 3, then (3 << 6) | 0x29 gives U+00E9.
    char32_t cp = length == 1 ? lead : lead & (0x7f >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    // Indexed by length; rejects overlong forms such as 0xC0 0x80, which decodes to 0, below 0x80.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < kSmallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(kReplacement);
      // Skips one byte only, so a valid character inside the broken stretch is still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

}  // namespace engine
