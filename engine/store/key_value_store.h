#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/store/store_file.h"
#include "engine/store/stored_value.h"

namespace engine {

// Persistent typed key-value store in one SQLite file.
//
// Every value is read into memory when the store opens, so reads never touch
// the disk. Every write goes to the file in its own transaction before it
// returns, unless a StoreBatch is open: then the writes land together, in one
// transaction, when the outermost batch ends.
//
// The store never stops the caller: a damaged file is moved aside and a fresh
// one started; when the file cannot be written (read-only medium, full disk)
// that is logged once, values are kept in memory, and they are written with the
// next write that succeeds. A file that can only be read (read-only medium or
// directory) is opened read-only: its values are answered, and saves last only
// until the store closes.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.sqlite3";

  // The process's store, opened on first use as kFileName in the writable
  // directory of Files.
  static KeyValueStore& shared();
  // Closes the process's store; the next shared() opens it again, in the
  // writable directory current at that moment.
  static void closeShared();

  KeyValueStore() = default;
  explicit KeyValueStore(const std::string& path) { open(path); }
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  // Opens the file at `path` (creating it when missing) and loads it. Returns
  // false when no file could be used; the store then lives in memory only.
  bool open(const std::string& path);
  void close();
  bool isPersistent() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }

  // A key never written, or written with another type, reads as that type's zero.
  std::int32_t getInteger(const std::string& key) const;
  float getFloat(const std::string& key) const;
  std::string getText(const std::string& key) const;
  bool getBoolean(const std::string& key) const;

  // False, with a log line, for a value the store refuses: one under the empty
  // key (a key formatted from nothing) or a text over StoreFile::kMaxTextBytes.
  // Whether an accepted value reached the file is told by hasUnsavedValues().
  bool setInteger(const std::string& key, std::int32_t value) { return set(key, value); }
  bool setFloat(const std::string& key, float value) { return set(key, value); }
  bool setText(const std::string& key, const std::string& value) { return set(key, value); }
  bool setBoolean(const std::string& key, bool value) { return set(key, value); }

  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  std::size_t size() const { return values_.size(); }
  // True while some value is held only in memory because its write failed.
  bool hasUnsavedValues() const { return !unsaved_.empty(); }
  // Transactions sent to the file so far: a set that changes nothing sends none.
  std::size_t fileWrites() const { return fileWrites_; }

 private:
  friend class StoreBatch;

  bool set(const std::string& key, StoredValue value);
  template <class T>
  T get(const std::string& key, StoredType type) const;
  void writeUnsaved();
  void beginBatch() { ++batchDepth_; }
  void endBatch();

  StoreFile file_;
  std::string path_;
  std::unordered_map<std::string, StoredValue> values_;
  std::unordered_set<std::string> unsaved_;
  std::vector<std::pair<const std::string*, const StoredValue*>> pendingWrite_;
  mutable std::unordered_set<std::string> typeMismatchReported_;
  int batchDepth_ = 0;
  std::size_t fileWrites_ = 0;
  bool writeFailureReported_ = false;
};

// Groups the writes made during its lifetime into one transaction: all of them
// reach the file, or none, when the outermost batch ends. Reads inside a batch
// already see the new values. Batches nest.
class StoreBatch {
 public:
  StoreBatch() : StoreBatch(KeyValueStore::shared()) {}
  explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;
  ~StoreBatch() { store_.endBatch(); }

 private:
  KeyValueStore& store_;
};

}  // namespace engine
