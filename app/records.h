#pragma once

#include <string>

// The shared rules of a player's records, for the practice page, the menu,
// the title and the reset alike.

// Player numbers as "Player" and every per-player key and picture name hold them.
inline constexpr int kFirstPlayer = 1;
inline constexpr int kSecondPlayer = -130;

// The stamp grade of a score: 1 for 85 or more, 2 for 65 to 84, 3 below.
int gradeOf(int score);

// The picture of an attempt, by its file name in the writable directory.
std::string attemptPictureName(int player, int character, int attempt);

// Opens the process's store with the checks of the game's stored values and
// squares the attempt pictures with its records (see tidyAttemptPictures).
// Called once at start, before anything is saved.
void openRecords();
