#pragma once

#include <cstdint>
#include <string>

// The game's typed access to the engine's persistent store. Each save is in
// the file when it returns (unless a batch holds it, see below); loads are
// answered from memory once a key has been read, and a key never saved reads
// as 0, 0.0, empty text or false. Keys come from save_keys.
//
// Several saves that belong together (judging an attempt, erasing a player's
// records) can be grouped with an engine::StoreBatch around them; an
// attempt's batch lands only after its picture (StoreBatch::landAfter).
class SaveData {
 public:
  SaveData() = delete;

  static void saveInt(const std::string& key, std::int32_t value);
  static void saveFloat(const std::string& key, float value);
  static void saveString(const std::string& key, const std::string& value);
  static void saveBool(const std::string& key, bool value);
  // For a value that matters only while the game runs (where a touch began):
  // read back at once, but written to the file with the next save, with no
  // sync of its own.
  static void saveFloatWithNextSave(const std::string& key, float value);

  static std::int32_t loadInt(const std::string& key);
  static float loadFloat(const std::string& key);
  static std::string loadString(const std::string& key);
  static bool loadBool(const std::string& key);
};
