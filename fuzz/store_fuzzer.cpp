// Rows of any type, storage class, key and value are put straight into a
// store file, as a damaged disk or another program could leave them, in a
// file of the store's own shape or without its table; the store must open it
// (setting aside what is not its own) and answer every key as every type,
// with or without the game's check of its values.
//
// Input: [shape] then records of [row type][storage class][key length][key]
// [value], the value 8 bytes for an integer or a real, [length][bytes] for a
// text or a blob, nothing for NULL. The shape's low two bits choose the
// tables (the store's own; none; only another; both), bit 2 the game's check.
// A key length with its high bit set binds the key as a blob.

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "app/stored_value_check.h"
#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_log.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool has(std::size_t n) const { return size - at >= n; }
  std::uint8_t byte() { return data[at++]; }
  std::string bytes(std::size_t n) {
    std::string out(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return out;
  }
};

// A tmpfs when there is one: the store syncs every commit.
const std::string& storePath() {
  static const std::string path = [] {
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string directory = base + "/tenarai-store-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(directory);
    return directory + "/save.sqlite3";
  }();
  return path;
}

void removeStore() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((storePath() + suffix).c_str());
}

bool bindValue(sqlite3_stmt* insert, Input& in, int storage) {
  std::int64_t integer = 0;
  double real = 0;
  switch (storage) {
    case 0:
      if (!in.has(8)) return false;
      std::memcpy(&integer, in.data + in.at, 8);
      in.at += 8;
      return sqlite3_bind_int64(insert, 3, integer) == SQLITE_OK;
    case 1:
      if (!in.has(8)) return false;
      std::memcpy(&real, in.data + in.at, 8);
      in.at += 8;
      return sqlite3_bind_double(insert, 3, real) == SQLITE_OK;
    case 2:
    case 3: {
      if (!in.has(1)) return false;
      const std::size_t length = in.byte();
      if (!in.has(length)) return false;
      const std::string value = in.bytes(length);
      return storage == 2
                 ? sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(length), SQLITE_TRANSIENT) ==
                       SQLITE_OK
                 : sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(length), SQLITE_TRANSIENT) ==
                       SQLITE_OK;
    }
    default:
      return sqlite3_bind_null(insert, 3) == SQLITE_OK;
  }
}

enum class Shape { Store, NoTables, OnlyAnother, StoreAndAnother };

std::set<std::string> writeRows(Input in, Shape shape) {
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  sqlite3_open(storePath().c_str(), &db);
  if (shape == Shape::Store || shape == Shape::StoreAndAnother)
    sqlite3_exec(
        db, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
  if (shape == Shape::OnlyAnother || shape == Shape::StoreAndAnother)
    sqlite3_exec(db, "CREATE TABLE scores(key, type, value)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  const char* table = shape == Shape::OnlyAnother ? "scores" : "entries";
  sqlite3_prepare_v2(
      db, (std::string("INSERT OR REPLACE INTO ") + table + "(key, type, value) VALUES(?1, ?2, ?3)").c_str(),
      -1, &insert, nullptr);
  while (in.has(3)) {
    const int type = static_cast<std::int8_t>(in.byte());
    const int storage = in.byte() % 5;
    const std::uint8_t lengthByte = in.byte();
    const std::size_t keyLength = lengthByte % 32;
    if (!in.has(keyLength)) break;
    const std::string key = in.bytes(keyLength);
    keys.insert(key);
    if (lengthByte & 0x80)
      sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(keyLength), SQLITE_TRANSIENT);
    else
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(keyLength), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, type);
    if (!bindValue(insert, in, storage)) break;
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  removeStore();
  if (size == 0) return 0;
  const auto shape = static_cast<Shape>(data[0] & 3);
  const bool gameCheck = (data[0] & 4) != 0;
  const std::set<std::string> keys = writeRows(Input{data, size, 1}, shape);
  {
    engine::KeyValueStore store(storePath(),
                                gameCheck ? engine::ValueCheck(isSoundStoredValue) : engine::ValueCheck());
    // A file holding another program's table is never taken for a store.
    if (!store.isWritable() || (shape == Shape::OnlyAnother) != !store.setAsideAs().empty()) __builtin_trap();
    std::size_t bytes = 0;
    for (const std::string& key : keys) {
      bytes += static_cast<std::size_t>(store.getInteger(key) != 0) + store.getText(key).size();
      bytes += static_cast<std::size_t>(store.getFloat(key) != 0.0f) + store.getBoolean(key);
    }
    if (bytes > size * 2 + keys.size() * 3) __builtin_trap();
    // The store stays writable over whatever it read.
    if (!keys.empty()) store.setInteger(keys.begin()->empty() ? "k" : *keys.begin(), 1);
  }
  removeStore();
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(storePath()).parent_path()))
    std::filesystem::remove_all(entry.path());
  return 0;
}
