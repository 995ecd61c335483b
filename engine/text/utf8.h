#pragma once

#include <string>
#include <vector>

namespace engine {

// Code points of UTF-8 text. Bytes that do not form a valid sequence each
// become U+FFFD, so broken text still shows where it is broken.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
