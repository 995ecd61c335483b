#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// Every key of the saved data, in one table. No other file spells a key:
// scenes build them with the functions below.
namespace save_keys {

enum class Key {
  Player,
  Character,
  AttemptCount,
  AttemptScore,
  BestScore,
  MissInProgress,
  Miss,
  CheckInProgress,
  Check,
  Verdict,
  MenuVisits,
  Retries,
  LeftByBack,
  TouchStartX,
  TouchStartY,
  ScreenScale,
};

// What an argument of a pattern stands for, and so which values are expected.
enum class Argument {
  Player,      // 1 or -130
  Character,   // 1 to 150
  Attempt,     // 1 and up
  Stroke,      // 0 and up
  End,         // 1 (start point) or 2 (end point)
  CheckPoint,  // 0 and up
};

enum class ValueType { Integer, Float, Text };

// Whose a key is: the game's, part of one player's records (what erasing that
// player's records must erase), or one player's attempt in progress (written
// afresh when each attempt begins, so nothing of it outlasts a reset).
enum class Scope { Game, PlayerRecord, PlayerInProgress };

struct KeyPattern {
  Key key;
  const char* pattern;  // one "%d" per argument, in order
  std::array<Argument, 5> arguments;
  std::size_t argumentCount;
  ValueType value;
  Scope scope;
};

inline constexpr std::array<KeyPattern, 16> kPatterns = {{
    {Key::Player, "Player", {}, 0, ValueType::Integer, Scope::Game},
    {Key::Character, "levelsetNm", {}, 0, ValueType::Integer, Scope::Game},
    {Key::AttemptCount,
     "last%d_%d",
     {Argument::Player, Argument::Character},
     2,
     ValueType::Integer,
     Scope::PlayerRecord},
    {Key::AttemptScore,
     "score%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::Attempt},
     3,
     ValueType::Integer,
     Scope::PlayerRecord},
    {Key::BestScore,
     "highscore%d_%d",
     {Argument::Player, Argument::Character},
     2,
     ValueType::Integer,
     Scope::PlayerRecord},
    {Key::MissInProgress,
     "misspointTmp%d_%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::Stroke, Argument::End},
     4,
     ValueType::Integer,
     Scope::PlayerInProgress},
    {Key::Miss,
     "misspoint%d_%d_%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::Stroke, Argument::End, Argument::Attempt},
     5,
     ValueType::Integer,
     Scope::PlayerRecord},
    {Key::CheckInProgress,
     "ckTmp%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::CheckPoint},
     3,
     ValueType::Integer,
     Scope::PlayerInProgress},
    {Key::Check,
     "ck%d_%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::CheckPoint, Argument::Attempt},
     4,
     ValueType::Integer,
     Scope::PlayerRecord},
    // One word per stroke, what the judge said of it.
    {Key::Verdict,
     "verdict%d_%d_%d",
     {Argument::Player, Argument::Character, Argument::Attempt},
     3,
     ValueType::Text,
     Scope::PlayerRecord},
    {Key::MenuVisits, "inter", {}, 0, ValueType::Integer, Scope::Game},
    {Key::Retries, "InterCount", {}, 0, ValueType::Integer, Scope::Game},
    {Key::LeftByBack, "back", {}, 0, ValueType::Integer, Scope::Game},
    {Key::TouchStartX, "startX", {}, 0, ValueType::Float, Scope::Game},
    {Key::TouchStartY, "startY", {}, 0, ValueType::Float, Scope::Game},
    {Key::ScreenScale, "scale", {}, 0, ValueType::Float, Scope::Game},
}};

const KeyPattern& patternOf(Key key);

// The key with each "%d" replaced by the decimal form of its argument. Any int
// gives a key, distinct from the keys of other arguments; an argument outside
// its expected values is logged once per pattern, and the key is still made.
// A wrong number of arguments is logged and gives an empty key.
std::string format(Key key, std::initializer_list<int> arguments = {});
std::string format(Key key, const std::vector<int>& arguments);
// Reports unexpected arguments of every pattern again, as in a fresh process.
void forgetReportedArguments();

inline std::string player() { return format(Key::Player); }
inline std::string character() { return format(Key::Character); }
inline std::string attemptCount(int player, int character) {
  return format(Key::AttemptCount, {player, character});
}
inline std::string attemptScore(int player, int character, int attempt) {
  return format(Key::AttemptScore, {player, character, attempt});
}
inline std::string bestScore(int player, int character) {
  return format(Key::BestScore, {player, character});
}
inline std::string missInProgress(int player, int character, int stroke, int end) {
  return format(Key::MissInProgress, {player, character, stroke, end});
}
inline std::string miss(int player, int character, int stroke, int end, int attempt) {
  return format(Key::Miss, {player, character, stroke, end, attempt});
}
inline std::string checkInProgress(int player, int character, int checkPoint) {
  return format(Key::CheckInProgress, {player, character, checkPoint});
}
inline std::string check(int player, int character, int checkPoint, int attempt) {
  return format(Key::Check, {player, character, checkPoint, attempt});
}
inline std::string verdict(int player, int character, int attempt) {
  return format(Key::Verdict, {player, character, attempt});
}
inline std::string menuVisits() { return format(Key::MenuVisits); }
inline std::string retries() { return format(Key::Retries); }
inline std::string leftByBack() { return format(Key::LeftByBack); }
inline std::string touchStartX() { return format(Key::TouchStartX); }
inline std::string touchStartY() { return format(Key::TouchStartY); }
inline std::string screenScale() { return format(Key::ScreenScale); }

}  // namespace save_keys
