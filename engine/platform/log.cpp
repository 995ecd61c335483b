/*
 * Formats a message into one string and hands it, under a lock, to the installed sink or to
 * stderr.
 */
#include "engine/platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Built on first use, so logging works even during static initialisation.
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> current;
  return current;
}

// The file writer logs from its own thread; a sink may log again while it runs.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It consumes its argument list, hence the copy, which leaves the
  // original for the second pass.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The extra byte is for the terminator, which the string's buffer already has room for.
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);

  std::lock_guard lock(sinkMutex());
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "tenarai: %s\n", line.c_str());
  }
}

void setLogSink(std::function<void(const std::string&)> newSink) {
  std::lock_guard lock(sinkMutex());
  sink() = std::move(newSink);
}

}  // namespace engine
