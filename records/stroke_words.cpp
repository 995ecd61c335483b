/*
 * Translates between stored verdict words and stroke faults, in both directions through one table.
 */
#include "records/stroke_words.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<StrokeFault, std::string_view>, 5> kFaultWords = {{
    {StrokeFault::Order, "order"},
    {StrokeFault::Backwards, "backwards"},
    {StrokeFault::Path, "path"},
    {StrokeFault::Start, "start"},
    {StrokeFault::End, "end"},
}};

}  // namespace

StrokeWord readStrokeWord(std::string_view word) {
  if (word == "ok") return {true, std::nullopt};
  for (const auto& [fault, text] : kFaultWords)
    if (text == word) return {true, fault};
  // Neither "ok" nor in the table: `known` stays false, which sets this apart from a stroke
  // without fault.
  return {};
}

std::string_view strokeFaultWord(StrokeFault fault) {
  for (const auto& [known, text] : kFaultWords)
    if (known == fault) return text;
  // Reached only by a value outside the table.
  return "path";
}
