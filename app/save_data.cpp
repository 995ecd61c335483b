/*
 * Passes each typed save and load straight to the process-wide store and holds no state of its
 * own. The caller picks the function that fits the key's ValueType in save_keys, since nothing
 * here compares the two.
 */
#include "app/save_data.h"

#include "engine/store/key_value_store.h"

using engine::KeyValueStore;

void SaveData::saveInt(const std::string& key, std::int32_t value) {
  KeyValueStore::shared().setInteger(key, value);
}
void SaveData::saveFloat(const std::string& key, float value) {
  KeyValueStore::shared().setFloat(key, value);
}
void SaveData::saveString(const std::string& key, const std::string& value) {
  KeyValueStore::shared().setText(key, value);
}
void SaveData::saveFloatWithNextSave(const std::string& key, float value) {
  KeyValueStore::shared().setFloatWithNextWrite(key, value);
}
void SaveData::saveBool(const std::string& key, bool value) {
  KeyValueStore::shared().setBoolean(key, value);
}

// The store is looked up afresh on each call, so no reference here outlives a closed store.
std::int32_t SaveData::loadInt(const std::string& key) { return KeyValueStore::shared().getInteger(key); }
float SaveData::loadFloat(const std::string& key) { return KeyValueStore::shared().getFloat(key); }
std::string SaveData::loadString(const std::string& key) { return KeyValueStore::shared().getText(key); }
bool SaveData::loadBool(const std::string& key) { return KeyValueStore::shared().getBoolean(key); }
