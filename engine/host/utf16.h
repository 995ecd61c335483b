#pragma once

#include <string>
#include <string_view>

namespace engine {

// Java strings are UTF-16; the game's texts are UTF-8. Ill-formed input (a
// broken UTF-8 sequence, a lone surrogate) becomes U+FFFD, never an error.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace engine
