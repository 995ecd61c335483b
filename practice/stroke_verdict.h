#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a teacher would say of one written stroke, most telling fault first:
// written out of order, run the other way, off the model's line, or started
// or ended away from its points.
enum class StrokeVerdict { Ok, Order, Backwards, Path, Start, End };

// The stored word of a verdict: "ok", "order", "backwards", "path", "start", "end".
std::string_view verdictWord(StrokeVerdict verdict);
std::optional<StrokeVerdict> verdictFromWord(std::string_view word);

// One word per stroke in stroke order, separated by single spaces.
std::string formatVerdicts(std::span<const StrokeVerdict> verdicts);
// The verdicts of an attempt of `strokes` strokes, or nothing when the text is
// not exactly that many known words separated by single spaces.
std::optional<std::vector<StrokeVerdict>> parseVerdicts(std::string_view text, int strokes);

// A stroke written out of order, backwards or off its line earns nothing for
// its start, its end or the check points it passed.
inline bool earnsPoints(StrokeVerdict verdict) {
  return verdict == StrokeVerdict::Ok || verdict == StrokeVerdict::Start || verdict == StrokeVerdict::End;
}
