/*
 * Erases one player's stored attempts in two stages that must keep their order. The first walks
 * the characters, overwrites the keys of their attempts inside one batch and gathers the picture
 * names. The second deletes those pictures, and starts only once the store has flushed, because a
 * deleted picture cannot be brought back if the records turn out to be still there. The counters
 * returned are filled in along the way.
 */
#include "screens/record_reset.h"
#include "app/character_numbers.h"
#include "app/records.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/store/key_value_store.h"
#include "engine/store/stop_point.h"

RecordReset eraseRecords(int player) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  AppData* data = AppData::create();
  RecordReset done;
  std::vector<std::string> pictures;
  // Overwrites instead of removing, and passes over absent keys, so keysCleared counts only keys
  // that were stored.
  auto clear = [&](const std::string& key) {
    if (!store.contains(key)) return;
    store.setInteger(key, 0);
    ++done.keysCleared;
  };
  auto clearText = [&](const std::string& key) {
    if (!store.contains(key)) return;
    store.setText(key, "");
    ++done.keysCleared;
  };
  {
    engine::StoreBatch batch(store);
    for (int character = 1; character <= kLastCharacterNumber; ++character) {
      const std::int64_t count = store.getInteger(save_keys::attemptCount(player, character));
      // The count decides whether a character is walked at all, so once it is zero a later reset
      // no longer reaches that character's attempts or pictures.
      if (count == 0) continue;
      // Every real attempt stored its score under its own key, so no count
      // beyond the number of keys can be real: a damaged count ends there.
      const std::int64_t attempts = std::min<std::int64_t>(count, static_cast<std::int64_t>(store.size()));
      // With 300 stored keys, a count of 5000 is walked to 300 and noted as damaged, while a count
      // of 40 is walked to 40.
      if (attempts < count) ++done.damagedCounts;
      ++done.charactersErased;
      clear(save_keys::attemptCount(player, character));
      clear(save_keys::bestScore(player, character));
      // Characters are numbered from 1, but the character data is indexed from 0.
      const int strokes = data->charaLength(character - 1);
      const int checkPoints = data->addLength(character - 1);
      for (int attempt = 1; attempt <= attempts; ++attempt) {
        clear(save_keys::attemptScore(player, character, attempt));
        clearText(save_keys::verdict(player, character, attempt));
        clear(save_keys::attemptTime(player, character, attempt));
        clearText(save_keys::strokes(player, character, attempt));
        pictures.push_back(attemptPictureName(player, character, attempt));
        // Strokes count from 0 and their ends from 1, so a character of three strokes has six of
        // these keys per attempt.
        for (int stroke = 0; stroke < strokes; ++stroke)
          for (int end = 1; end <= 2; ++end) clear(save_keys::miss(player, character, stroke, end, attempt));
        for (int point = 0; point < checkPoints; ++point)
          clear(save_keys::check(player, character, point, attempt));
      }
    }
  }
  if (!store.flush()) {
    done.saved = false;
    engine::log("reset: the erased records of player %d could not be saved; no picture was deleted", player);
    return done;
  }
  engine::stopPoint("reset-after-records");
  if (done.damagedCounts > 0)
    engine::log("reset: %d attempt counts of player %d were beyond the %zu stored keys; walked that far",
                done.damagedCounts, player, store.size());

  const std::string directory = engine::Files::instance().writableDirectory();
  std::size_t missing = 0;
  for (const std::string& name : pictures) {
    // A picture the disk had no room for would otherwise come back once it has.
    engine::PendingWrites::instance().forget(directory + name);
    if (engine::Files::remove(directory + name))
      ++done.picturesDeleted;
    else
      ++missing;
  }
  if (missing > 0) engine::log("reset: %zu pictures of player %d were not there to delete", missing, player);
  return done;
}
