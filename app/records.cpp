/*
 * Grades scores, names attempt pictures, and readies the shared store at start.
 */
#include "app/records.h"

#include "app/attempt_pictures.h"
#include "app/stored_value_check.h"
#include "engine/platform/files.h"
#include "engine/store/key_value_store.h"

int gradeOf(int score) {
  if (score >= 85) return 1;
  if (score >= 65) return 2;
  return 3;
}

std::string attemptPictureName(int player, int character, int attempt) {
  return "paper" + std::to_string(player) + "_" + std::to_string(character) + "_" + std::to_string(attempt) +
         ".png";
}

void openRecords() {
  // Set before the store is handed to the tidying, so what the tidying reads has already passed
  // the check.
  engine::KeyValueStore::setSharedValueCheck(isSoundStoredValue);
  tidyAttemptPictures(engine::KeyValueStore::shared(), engine::Files::instance().writableDirectory());
}
