#pragma once

#include "engine/platform/log.h"

// Refusals are the expected outcome of most inputs; their log lines would only
// slow the fuzzer down.
inline const bool kQuietLog = [] {
  engine::setLogSink([](const std::string&) {});
  return true;
}();
