#pragma once

#include <optional>
#include <string_view>

// The faults the judge stores for a stroke, one word each ("ok" for none): the
// words of the stored verdicts, read back for the record book.
enum class StrokeFault { Order, Backwards, Path, Start, End };

// What one stored word says of its stroke: a fault, no fault ("ok"), or, for a
// word the judge never writes, nothing.
struct StrokeWord {
  bool known = false;
  std::optional<StrokeFault> fault;
};
StrokeWord readStrokeWord(std::string_view word);

// The word the judge stores for a fault, used to name its text in the strings files.
std::string_view strokeFaultWord(StrokeFault fault);
