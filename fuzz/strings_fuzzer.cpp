/*
 * Parses arbitrary bytes as localized text and traps if a key or value is longer than the whole
 * input.
 */
#include <string>

#include "app/localized_string.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, value] : localized_text::parse(text))
    if (key.size() > text.size() || value.size() > text.size()) __builtin_trap();
  return 0;
}
