/*
 * Computes the stamp grade of a score and the file name of an attempt's picture, from their
 * arguments alone.
 */
#include "app/records.h"

int gradeOf(int score) {
  if (score >= 85) return 1;
  if (score >= 65) return 2;
  return 3;
}

std::string attemptPictureName(int player, int character, int attempt) {
  // The underscores keep neighbouring numbers apart: player -130, character 12, attempt 3 gives
  // "paper-130_12_3.png".
  return "paper" + std::to_string(player) + "_" + std::to_string(character) + "_" + std::to_string(attempt) +
         ".png";
}
