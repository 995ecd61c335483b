#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/store/deferred_commits.h"
#include "engine/store/store_file.h"
#include "engine/store/stored_value.h"

namespace engine {

// Persistent typed key-value store in one SQLite file.
//
// Opening checks the file but reads no value: each key is read from the file
// the first time it is asked for and answered from memory after that, so a
// large store opens nearly as fast as a fresh one. Every write goes to the file in its own transaction before
// it returns, unless a StoreBatch is open: then the writes land together, in one transaction, when the
// outermost batch ends. A batch can be told to land only once a file the program is writing is in place (see
// StoreBatch::landAfter).
//
// The store never stops the caller: a damaged file, or anything at its name
// that is not a plain file of its own (a link, a FIFO), is moved aside and a
// fresh one started; when the file cannot be written (read-only medium, full
// disk) that is logged once, values are kept in memory, and they are written
// with the next write that succeeds. A file that can only be read (read-only
// medium, directory or file) is opened read-only: its values are answered,
// and saves last only until the store closes.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.sqlite3";

  // The process's store, opened on first use as kFileName in the writable
  // directory of Files.
  static KeyValueStore& shared();
  // Closes the process's store; the next shared() opens it again, in the
  // writable directory current at that moment.
  static void closeShared();
  // The check the process's store applies to every value it loads.
  static void setSharedValueCheck(ValueCheck check);

  // False, with why, when a store in `directory` could not be opened because
  // its path is longer than SQLite accepts.
  static bool fitsIn(const std::string& directory, std::string& why);

  KeyValueStore() = default;
  explicit KeyValueStore(const std::string& path, ValueCheck check = {}) : check_(std::move(check)) {
    open(path);
  }
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  // Opens the file at `path` (creating it when missing) and loads it. Returns
  // false when no file could be used; the store then lives in memory only.
  bool open(const std::string& path);
  // Writes what it can; what could not be saved is named in one log line.
  void close();
  bool isPersistent() const { return file_.isOpen(); }
  // True when saves reach the file: persistent and not read-only.
  bool isWritable() const { return file_.isOpen() && !file_.isReadOnly(); }
  const std::string& path() const { return path_; }
  // Where the last open moved a damaged or foreign file; empty when it did not.
  const std::string& setAsideAs() const { return setAsideAs_; }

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
  // A value not worth a sync of its own: it is read back at once and reaches
  // the file with the next write, or when the store closes.
  bool setFloatWithNextWrite(const std::string& key, float value);

  bool contains(const std::string& key) const { return find(key) != nullptr; }
  // The value under `key` as stored, or null when there is none. A stored
  // value that cannot be read, or that the value check refuses, is none (one
  // log line names it).
  const StoredValue* find(const std::string& key) const;
  // Keys stored, unreadable ones included; counts the file's rows.
  std::size_t size() const;
  // True while some value is not known to be in the file: its write failed, or
  // it waits behind a file still being written.
  bool hasUnsavedValues() const;
  // Waits for every write handed on, retries what failed, and tells whether
  // every value saved so far is in the file.
  bool flush();
  // Transactions sent to the file so far (or handed on to land after a file):
  // a set that changes nothing sends none.
  std::size_t fileWrites() const { return fileWrites_; }

 private:
  friend class StoreBatch;

  bool set(const std::string& key, StoredValue value);
  template <class T>
  T get(const std::string& key, StoredType type) const;
  void writeUnsaved();
  void collectDeferredFailures();
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  void setAsideIfForeign(const std::string& path);
  std::optional<StoredValue> fetch(const std::string& key) const;
  void reportUnusable(const std::string& key, const char* what) const;

  StoreFile file_;
  std::string path_;
  std::string setAsideAs_;
  ValueCheck check_;
  // Every key read or written since the store opened; none when it is absent.
  mutable std::unordered_map<std::string, std::optional<StoredValue>> values_;
  std::unordered_set<std::string> unsaved_;
  std::unordered_set<std::string> withNextWrite_;
  std::vector<std::pair<const std::string*, const StoredValue*>> pendingWrite_;
  std::unique_ptr<DeferredCommits> deferred_;
  std::string batchAwaits_;
  mutable std::unordered_set<std::string> typeMismatchReported_;
  mutable std::size_t unusableReported_ = 0;
  int batchDepth_ = 0;
  bool fileHadRows_ = false;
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

  // The batch lands only once the file at `path`, if the program is writing it
  // (a PendingWrites path), is in place or its write has failed; later writes
  // wait behind it. Records that point at a file thus never reach the disk
  // before the file does. Applies to the outermost batch.
  void landAfter(const std::string& path) { store_.batchAwaits_ = path; }

 private:
  KeyValueStore& store_;
};

}  // namespace engine
