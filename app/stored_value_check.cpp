#include "app/stored_value_check.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "app/save_keys.h"

namespace {

// The game stores a screen ratio near 1 and positions on the design area;
// anything this far out is damage.
constexpr float kMaxScreenScale = 100;
constexpr float kMaxPosition = 1e6f;

// Whether `key` is `pattern` with a decimal integer in place of each "%d".
bool matches(const char* pattern, const std::string& key) {
  std::size_t at = 0;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      ++p;
      if (at < key.size() && key[at] == '-') ++at;
      const std::size_t digits = at;
      while (at < key.size() && std::isdigit(static_cast<unsigned char>(key[at]))) ++at;
      if (at == digits) return false;
      continue;
    }
    if (at >= key.size() || key[at] != *p) return false;
    ++at;
  }
  return at == key.size();
}

bool isPattern(save_keys::Key key, const std::string& text) {
  return matches(save_keys::patternOf(key).pattern, text);
}

}  // namespace

bool isSoundStoredValue(const std::string& key, const engine::StoredValue& value) {
  using save_keys::Key;
  if (const auto* count = std::get_if<std::int32_t>(&value)) {
    if (isPattern(Key::AttemptCount, key)) return *count >= 0 && *count <= kMaxStoredAttempts;
    return true;
  }
  if (const auto* number = std::get_if<float>(&value)) {
    if (key == save_keys::screenScale())
      return std::isfinite(*number) && *number >= 0 && *number <= kMaxScreenScale;
    if (key == save_keys::touchStartX() || key == save_keys::touchStartY())
      return std::isfinite(*number) && std::fabs(*number) <= kMaxPosition;
  }
  return true;
}
