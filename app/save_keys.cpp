/*
 * Builds the text of store keys from the kPatterns table. format() finds the pattern, checks the
 * number of arguments and then splices each value in; a value outside its expected range is
 * reported but still used.
 */
#include "app/save_keys.h"

#include <vector>
#include "app/character_numbers.h"
#include "app/records.h"

#include <cstring>
#include <set>
#include <utility>

#include "engine/platform/log.h"

namespace save_keys {

namespace {

bool expected(Argument argument, int value) {
  switch (argument) {
    case Argument::Player:
      return value == kFirstPlayer || value == kSecondPlayer;
    case Argument::Character:
      return value >= kFirstCharacterNumber && value <= kLastCharacterNumber;
    case Argument::Attempt:
      return value >= 1;
    case Argument::Stroke:
    case Argument::CheckPoint:
      return value >= 0;
    case Argument::End:
      return value == 1 || value == 2;
  }
  return false;
}

const char* nameOf(Argument argument) {
  switch (argument) {
    case Argument::Player:
      return "player";
    case Argument::Character:
      return "character";
    case Argument::Attempt:
      return "attempt";
    case Argument::Stroke:
      return "stroke";
    case Argument::End:
      return "end";
    case Argument::CheckPoint:
      return "check point";
  }
  return "argument";
}

// Created on first use, so keys can be built even while other files' statics are being
// initialised.
std::set<std::pair<Key, std::size_t>>& reported() {
  static std::set<std::pair<Key, std::size_t>> patternsAndArguments;
  return patternsAndArguments;
}

// One line per pattern and argument is enough to find the caller.
void reportUnexpected(const KeyPattern& pattern, std::size_t index, int value) {
  // emplace() says whether the pair is new: attempt 0 passed in a loop logs one line, and a bad
  // player in the same pattern still gets its own.
  if (!reported().emplace(pattern.key, index).second) return;
  engine::log("save key \"%s\": %s %d is outside the expected values", pattern.pattern,
              nameOf(pattern.arguments[index]), value);
}

}  // namespace

void forgetReportedArguments() { reported().clear(); }

const KeyPattern& patternOf(Key key) {
  for (const KeyPattern& pattern : kPatterns)
    if (pattern.key == key) return pattern;
  // Each Key has an entry in the table, so only a number cast to Key gets here; the first entry
  // keeps the returned reference valid.
  return kPatterns.front();
}

std::string format(Key key, std::initializer_list<int> arguments) {
  return format(key, std::vector<int>(arguments));
}

std::string format(Key key, const std::vector<int>& arguments) {
  const KeyPattern& pattern = patternOf(key);
  // Must hold before the loop below, which takes for granted that strstr() finds one more "%d" for
  // each argument.
  if (arguments.size() != pattern.argumentCount) {
    engine::log("save key \"%s\" takes %zu arguments, not %zu", pattern.pattern, pattern.argumentCount,
                arguments.size());
    return {};
  }
  std::string keyText;
  const char* text = pattern.pattern;
  std::size_t index = 0;
  // For AttemptScore with -130, 7 and 2 the rounds append "score-130", "_7" and "_2", each moving
  // text past the two characters of "%d".
  for (const int value : arguments) {
    const char* placeholder = std::strstr(text, "%d");
    keyText.append(text, placeholder);
    keyText += std::to_string(value);
    text = placeholder + 2;
    if (!expected(pattern.arguments[index], value)) reportUnexpected(pattern, index, value);
    ++index;
  }
  // The tail after the last placeholder, or the whole pattern when it takes no arguments.
  keyText += text;
  return keyText;
}

}  // namespace save_keys
