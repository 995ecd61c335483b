#pragma once

#include <functional>
#include <string>

namespace engine {

// The platform log: one line per call, never shown to the player. Safe to call
// from any thread; lines from different threads never interleave.
// printf-style formatting; a trailing newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (stderr by default); tests capture lines with it.
// An empty function restores stderr. The sink is called under a lock, one line at a time.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
