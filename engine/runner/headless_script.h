#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/runner/headless_driver.h"

namespace engine {

// Limits a script is held to, so that no script, however written, can crash
// the parser or keep a session running for ever.
struct HeadlessScriptLimits {
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr std::size_t kMaxLineLength = 1024;
  static constexpr std::size_t kMaxFileNameLength = 128;
  // A day of frame time, for one command and for the whole script.
  static constexpr double kMaxSeconds = 24 * 60 * 60;
  static constexpr double kMaxCoordinate = 100000;
};

// The whole script, or nothing and the first bad line as "line N: why".
std::optional<HeadlessDriver::Script> parseHeadlessScript(const std::string& text, std::string& error);

}  // namespace engine
