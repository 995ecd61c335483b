#include <string>

#include "engine/runner/headless_script.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script =
      engine::parseHeadlessScript(std::string(reinterpret_cast<const char*>(data), size), error);
  // Either a script or a reason, never both, never neither.
  if (script.has_value() == !error.empty()) __builtin_trap();
  return 0;
}
