/*
 * Turns script text into the driver's commands, or into a message about the first line refused.
 * parseHeadlessScript cuts the text into lines, drops comments and splits the rest into words;
 * parseLine picks the verb and passes its arguments to small checkers that return nothing for a
 * bad word. Limits apply to the whole text, to each line, to single values and to the summed
 * running time. No partial script is returned: one bad line refuses it all.
 */
#include "engine/runner/headless_script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

using Limits = HeadlessScriptLimits;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::optional<double> number(const std::string& word) {
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be used up, so `5s` is refused. from_chars also reads `inf` and `nan`,
  // which the last test turns away.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Vec2> pixel(const std::string& x, const std::string& y) {
  const auto px = number(x), py = number(y);
  // The range is checked in double, before the values narrow to float.
  if (!px || !py || std::fabs(*px) > Limits::kMaxCoordinate || std::fabs(*py) > Limits::kMaxCoordinate)
    return std::nullopt;
  return Vec2{static_cast<float>(*px), static_cast<float>(*py)};
}

std::optional<double> seconds(const std::string& word) {
  const auto value = number(word);
  if (!value || *value < 0 || *value > Limits::kMaxSeconds) return std::nullopt;
  return value;
}

std::optional<int> touchId(const std::string& word) {
  const auto value = number(word);
  // `2.0` passes as 2 and `1.5` does not. The upper bound comes before the cast, as converting a
  // double beyond int's range is undefined.
  if (!value || *value != std::floor(*value) || *value < 0 || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

// Screenshots stay inside the output directory: a plain name, no dot first.
bool isPlainPngName(const std::string& name) {
  static constexpr std::string_view kSuffix = ".png";
  // The <= refuses a bare `.png`, which has no name before the suffix.
  if (name.size() <= kSuffix.size() || name.size() > Limits::kMaxFileNameLength) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Slashes fall outside the set, and a dot counts only after the first character: `a.b.png`
    // passes, `.a.png` does not.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || (c == '.' && i > 0);
    if (!plain) return false;
  }
  return true;
}

std::optional<HeadlessDriver::Command> touch(const std::string& verb, const std::vector<std::string>& w) {
  // The verb is counted too: three words leave the touch id at 0, four give it.
  if (w.size() != 3 && w.size() != 4) return std::nullopt;
  const auto at = pixel(w[1], w[2]);
  const auto id = w.size() == 4 ? touchId(w[3]) : std::optional<int>(0);
  if (!at || !id) return std::nullopt;
  if (verb == "down") return HeadlessDriver::TouchDown{*at, *id};
  if (verb == "move") return HeadlessDriver::TouchMove{*at, *id};
  // Taken for any verb but the two above; parseLine calls this only for down, move and up.
  return HeadlessDriver::TouchUp{*at, *id};
}

std::optional<HeadlessDriver::Command> parseLine(const std::vector<std::string>& w, std::string& why) {
  // Needs at least one word; the caller skips blank lines before it gets here.
  const std::string& verb = w.front();
  if (verb == "wait") {
    // Arguments that fail a check fall through to the message and then to the empty return at the
    // end. A good line returns early and leaves `why` alone.
    if (w.size() == 2)
      if (const auto s = seconds(w[1])) return HeadlessDriver::Wait{*s};
    why = "wait takes one number of seconds, 0 to 86400";
  } else if (verb == "down" || verb == "move" || verb == "up") {
    if (auto command = touch(verb, w)) return command;
    why = verb +
          " takes X Y in screen pixels (at most 100000 away from 0) and an optional touch id (0 or more)";
  } else if (verb == "drag") {
    if (w.size() == 6) {
      const auto from = pixel(w[1], w[2]), to = pixel(w[3], w[4]);
      const auto s = seconds(w[5]);
      if (from && to && s) return HeadlessDriver::Drag{*from, *to, *s};
    }
    why = "drag takes X1 Y1 X2 Y2 SECONDS (0 to 86400)";
  } else if (verb == "key") {
    if (w.size() == 2 && w[1] == "back") return HeadlessDriver::PressKey{Key::Back};
    if (w.size() == 2 && w[1] == "menu") return HeadlessDriver::PressKey{Key::Menu};
    why = "key takes 'back' or 'menu'";
  } else if (verb == "screenshot") {
    if (w.size() == 2 && isPlainPngName(w[1])) return HeadlessDriver::Screenshot{w[1]};
    why = "screenshot takes one file name ending in .png, without directories, at most 128 characters";
  } else if (verb == "background" || verb == "foreground") {
    if (w.size() == 1 && verb == "background") return HeadlessDriver::Background{};
    if (w.size() == 1) return HeadlessDriver::Foreground{};
    why = verb + " takes nothing";
  } else {
    // Cut to 32 characters so that a long word cannot swell the message.
    why = "unknown command '" + verb.substr(0, 32) + "'";
  }
  return std::nullopt;
}

// Only waits and drags run frames; other commands add nothing to the script's total.
double secondsOf(const HeadlessDriver::Command& command) {
  if (const auto* wait = std::get_if<HeadlessDriver::Wait>(&command)) return wait->seconds;
  if (const auto* drag = std::get_if<HeadlessDriver::Drag>(&command)) return drag->seconds;
  return 0;
}

}  // namespace

std::optional<HeadlessDriver::Script> parseHeadlessScript(const std::string& text, std::string& error) {
  if (text.size() > Limits::kMaxBytes) {
    error = "longer than " + std::to_string(Limits::kMaxBytes) + " bytes";
    return std::nullopt;
  }
  HeadlessDriver::Script script;
  double totalSeconds = 0;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted as well, so the number matches the line in the script.
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto refuse = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // Measured before the comment is cut off, so a long comment counts towards the limit.
    if (line.size() > Limits::kMaxLineLength)
      return refuse("longer than " + std::to_string(Limits::kMaxLineLength) + " characters");
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Any white space, a vertical tab or a form feed as well, makes a blank line.
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    std::string why;
    auto command = parseLine(w, why);
    if (!command) return refuse(why);
    // Single values are capped already, but their sum needs its own check: two waits of 50000 s
    // pass one by one, and the second brings the total to 100000 and is refused.
    totalSeconds += secondsOf(*command);
    if (totalSeconds > Limits::kMaxSeconds)
      return refuse("the script runs for more than 86400 seconds in all");
    script.commands.push_back(*command);
  }
  return script;
}

}  // namespace engine
