#include "engine/platform/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> current;
  return current;
}
}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);

  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "tenarai: %s\n", line.c_str());
  }
}

void setLogSink(std::function<void(const std::string&)> newSink) { sink() = std::move(newSink); }

}  // namespace engine
