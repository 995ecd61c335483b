/*
 * Turns the verdicts on an attempt into one piece of advice, its wording and the point it refers
 * to. adviceFor picks the first stroke that is not Ok and, for an order mistake, looks for its
 * partner; the resulting StrokeAdvice then supplies its own text key and filled-in sentence.
 * adviceMark takes the same advice with the character's lines and finds where on the stroke to
 * point. Stroke numbers are 0-based throughout and become 1-based only in the text.
 */
#include "practice/stroke_advice.h"

#include <algorithm>
#include <cmath>

#include "app/localized_string.h"

namespace {

StrokeAdvice::Kind kindOf(StrokeVerdict verdict) {
  switch (verdict) {
    case StrokeVerdict::Order:
      return StrokeAdvice::Kind::Order;
    case StrokeVerdict::Backwards:
      return StrokeAdvice::Kind::Backwards;
    case StrokeVerdict::Path:
      return StrokeAdvice::Kind::Path;
    case StrokeVerdict::Start:
      return StrokeAdvice::Kind::Start;
    case StrokeVerdict::End:
      return StrokeAdvice::Kind::End;
    case StrokeVerdict::Ok:
      break;
  }
  return StrokeAdvice::Kind::Praise;
}

// Fills "{name}" places of a text; the strings file cannot smuggle in a format.
std::string filled(std::string text, std::string_view name, int value) {
  const std::string place = "{" + std::string(name) + "}";
  // The search resumes where the number was put in; digits hold no brace, so the loop ends once
  // the places are used up.
  for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at))
    text.replace(at, place.size(), std::to_string(value));
  return text;
}

}  // namespace

std::string_view StrokeAdvice::key() const {
  switch (kind) {
    case Kind::Praise:
      return "advice_praise";
    case Kind::Order:
      // The wording that names two strokes needs both numbers; without a partner only {stroke} can
      // be filled, so key and fallback switch on the same test.
      return other >= 0 ? "advice_order" : "advice_order_alone";
    case Kind::Backwards:
      return "advice_backwards";
    case Kind::Path:
      return "advice_path";
    case Kind::Start:
      return "advice_start";
    case Kind::End:
      return "advice_end";
  }
  return "advice_praise";
}

std::string StrokeAdvice::text() const {
  const char* fallback = "Well written!";
  switch (kind) {
    case Kind::Praise:
      break;
    case Kind::Order:
      fallback =
          other >= 0 ? "Stroke {first} comes before stroke {second}" : "Check where stroke {stroke} comes";
      break;
    case Kind::Backwards:
      fallback = "Stroke {stroke} goes the other way";
      break;
    case Kind::Path:
      fallback = "Follow the model's line for stroke {stroke}";
      break;
    case Kind::Start:
      fallback = "Stroke {stroke} starts here";
      break;
    case Kind::End:
      fallback = "Stroke {stroke} ends here";
      break;
  }
  std::string text = LocalizedString(std::string(key()).c_str(), fallback);
  text = filled(std::move(text), "stroke", stroke + 1);
  // Taking the smaller number as first keeps the sentence true even for an advice whose two
  // strokes were not put in order beforehand.
  if (other >= 0) {
    text = filled(std::move(text), "first", std::min(stroke, other) + 1);
    text = filled(std::move(text), "second", std::max(stroke, other) + 1);
  }
  return text;
}

StrokeAdvice adviceFor(std::span<const StrokeVerdict> verdicts, std::span<const int> writtenAs) {
  const int strokes = static_cast<int>(verdicts.size());
  for (int i = 0; i < strokes; ++i) {
    if (verdicts[i] == StrokeVerdict::Ok) continue;
    StrokeAdvice advice{kindOf(verdicts[i]), i, -1};
    if (verdicts[i] != StrokeVerdict::Order) return advice;
    // An entry is used only if it names a different stroke of this character; a missing, equal or
    // out-of-range one leaves other at -1 for the search below.
    if (i < static_cast<int>(writtenAs.size()) && writtenAs[i] != i && writtenAs[i] >= 0 &&
        writtenAs[i] < strokes)
      advice.other = writtenAs[i];
    // Runs only while no partner is known. For Ok, Order, Order without writtenAs, stroke 1 gets
    // partner 2, and the text says stroke 2 comes before stroke 3.
    for (int j = i + 1; advice.other < 0 && j < strokes; ++j)
      if (verdicts[j] == StrokeVerdict::Order) advice.other = j;
    // Pointed at the stroke that comes first: that is the one to write here.
    if (advice.other >= 0 && advice.other < advice.stroke) std::swap(advice.stroke, advice.other);
    return advice;
  }
  return {};
}

engine::Vec2 adviceMark(const StrokeAdvice& advice, std::span<const chardata::CentreLine> lines) {
  // Praise carries stroke -1 and so ends here, as does a stroke without a line; the origin then
  // stands for no mark.
  if (advice.stroke < 0 || advice.stroke >= static_cast<int>(lines.size()) || lines[advice.stroke].empty())
    return {0, 0};
  const chardata::CentreLine line = lines[advice.stroke];
  if (advice.kind == StrokeAdvice::Kind::End) return {line.back().x, line.back().y};
  if (advice.kind != StrokeAdvice::Kind::Path) return {line.front().x, line.front().y};
  // The middle is measured along the line, not by point count. For (0,0), (30,0), (30,50) the
  // total is 80 and half is 40: the first piece covers 30, so t is 10/50 = 0.2 on the second,
  // giving (30,10).
  float total = 0;
  for (std::size_t k = 1; k < line.size(); ++k)
    total += std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
  float walked = 0;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const float piece = std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
    // Skipping pieces of no length avoids dividing by zero where points repeat; if all points
    // coincide, the last one is returned after the loop.
    if (walked + piece >= total / 2 && piece > 0) {
      const float t = (total / 2 - walked) / piece;
      return {line[k - 1].x + (line[k].x - line[k - 1].x) * t,
              line[k - 1].y + (line[k].y - line[k - 1].y) * t};
    }
    walked += piece;
  }
  return {line.back().x, line.back().y};
}
