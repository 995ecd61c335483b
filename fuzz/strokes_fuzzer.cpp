// Stored touches of an attempt, as a damaged store or another program could
// leave them. The first byte chooses how the rest is read: as the stored text
// itself, or as the bytes that text carries (so that the fuzzer reaches the
// reader behind the text's own checks). Whatever decodes must hold no more
// than the bound's points, only values within their limits, and encode again
// to the same strokes.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_log.h"
#include "practice/stroke_record.h"

namespace {

bool withinLimits(const TimedStrokes& strokes) {
  if (strokes.empty() || pointCount(strokes) > stroke_record::kMaxPoints) return false;
  std::int32_t ms = 0;
  for (const TimedStroke& stroke : strokes) {
    if (stroke.empty()) return false;
    for (const TimedPoint& point : stroke) {
      for (float value : {point.x, point.y})
        if (!std::isfinite(value) || value < -stroke_record::kCoordinateLimit ||
            value > 480 + stroke_record::kCoordinateLimit)
          return false;
      if (point.ms < ms || point.ms > stroke_record::kMaxMilliseconds) return false;
      ms = point.ms;
    }
  }
  return true;
}

bool same(const TimedStrokes& a, const TimedStrokes& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t k = 0; k < a[i].size(); ++k)
      if (a[i][k].x != b[i][k].x || a[i][k].y != b[i][k].y || a[i][k].ms != b[i][k].ms) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text = data[0] % 2 == 0
                               ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                               : stroke_record::textOfBytes(std::vector<std::uint8_t>(data + 1, data + size));
  const auto strokes = stroke_record::decode(text);
  if (!strokes) return 0;
  if (!withinLimits(*strokes)) __builtin_trap();
  const auto again = stroke_record::decode(stroke_record::encode(*strokes));
  if (!again || !same(*strokes, *again)) __builtin_trap();
  return 0;
}
