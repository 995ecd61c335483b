/*
 * Converts stroke verdicts to stored words and back, singly or as a line of words for a whole
 * attempt. Both directions read the one table, so a new verdict needs an entry there and a larger
 * array size.
 */
#include "practice/stroke_verdict.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<StrokeVerdict, std::string_view>, 6> kWords = {{
    {StrokeVerdict::Ok, "ok"},
    {StrokeVerdict::Order, "order"},
    {StrokeVerdict::Backwards, "backwards"},
    {StrokeVerdict::Path, "path"},
    {StrokeVerdict::Start, "start"},
    {StrokeVerdict::End, "end"},
}};

}  // namespace

std::string_view verdictWord(StrokeVerdict verdict) {
  for (const auto& [known, word] : kWords)
    if (known == verdict) return word;
  return "ok";
}

std::optional<StrokeVerdict> verdictFromWord(std::string_view word) {
  for (const auto& [known, text] : kWords)
    if (text == word) return known;
  return std::nullopt;
}

std::string formatVerdicts(std::span<const StrokeVerdict> verdicts) {
  std::string text;
  for (StrokeVerdict verdict : verdicts) {
    // The separator goes before each word but the first, so none trails; parseVerdicts would
    // refuse it.
    if (!text.empty()) text += ' ';
    text += verdictWord(verdict);
  }
  return text;
}

std::optional<std::vector<StrokeVerdict>> parseVerdicts(std::string_view text, int strokes) {
  if (strokes <= 0) return std::nullopt;
  std::vector<StrokeVerdict> verdicts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t space = text.find(' ', begin);
    const std::string_view word = text.substr(begin, space == std::string_view::npos ? space : space - begin);
    // A leading, doubled or trailing space yields an empty word, as does an empty text; it matches
    // no entry, so the whole text is refused.
    const std::optional<StrokeVerdict> verdict = verdictFromWord(word);
    // Stops at the first word too many instead of collecting the rest of an overlong text.
    if (!verdict || static_cast<int>(verdicts.size()) == strokes) return std::nullopt;
    verdicts.push_back(*verdict);
    if (space == std::string_view::npos) break;
    begin = space + 1;
  }
  if (static_cast<int>(verdicts.size()) != strokes) return std::nullopt;
  return verdicts;
}
