#pragma once

#include <cstdint>
#include <string>

// A first player's records as a grown-up might find them after a month:
// characters written a few times or many, improving, with stroke verdicts,
// times over the last weeks (before `now`) and a picture of every attempt
// shown, written into the store and the writable directory in force.
namespace records_test {

inline constexpr std::int64_t kNow = 1798761600 + 10 * 60 * 60;  // 2027-01-01 10:00 UTC
inline constexpr int kManyTimes = 3;                             // う, written 40 times

void storeMonthOfPractice();
// Writes a picture of the character's model strokes for that attempt, each
// stroke off its place by `wobble` grid units.
void storeAttemptPicture(int player, int character, int attempt, int wobble);

}  // namespace records_test
