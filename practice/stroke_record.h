#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The touches of one attempt, kept with it so that it can be replayed: every
// stroke's points in the stroke grid's units (the paper's 480-unit box, x right,
// y down) with their times in milliseconds from the attempt's first touch.
struct TimedPoint {
  float x = 0;
  float y = 0;
  std::int32_t ms = 0;
};
using TimedStroke = std::vector<TimedPoint>;
using TimedStrokes = std::vector<TimedStroke>;

std::size_t pointCount(const TimedStrokes& strokes);

// The stored text of an attempt's touches: a version letter, then the varint
// deltas of half grid units and milliseconds in URL-safe base64. About four
// characters a point for a finger moving at a child's pace.
namespace stroke_record {

// An attempt with more points than this stores no touches.
inline constexpr std::size_t kMaxPoints = 4000;
// Positions further than this from the box (a finger run off the paper) are kept at the limit.
inline constexpr float kCoordinateLimit = 1920;
// Later times are kept at this one: an attempt is never ten minutes long.
inline constexpr std::int32_t kMaxMilliseconds = 600000;
// The longest text kMaxPoints points can give; anything longer is refused unread.
std::size_t maxTextLength();

// Empty when there is nothing to keep: no point, more than kMaxPoints points,
// or a position that is not a number.
std::string encode(const TimedStrokes& strokes);
// The strokes of a stored text, or nothing for a text this encoder cannot have
// written (damaged, truncated, too long, values out of range). Never reads
// beyond the bounds above nor allocates for more than kMaxPoints points.
std::optional<TimedStrokes> decode(std::string_view text);
// Raw bytes as a stored text of this version (the version letter, then the
// bytes in URL-safe base64), for feeding the decoder bytes it did not write.
std::string textOfBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace stroke_record
