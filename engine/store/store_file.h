#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/store/stored_value.h"

namespace engine {

// The SQLite file behind the key-value store: one table of (key, type, value)
// rows in WAL mode with full sync, so every committed write survives a crash of
// the process or of the machine. Opening checks the whole file but reads no
// row, so it costs little more for a large store than for a fresh one.
class StoreFile {
 public:
  enum class OpenResult { Opened, Damaged, Unavailable };

  StoreFile() = default;
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;
  ~StoreFile();

  // Opens or creates the file and checks it; rows are read one by one, when asked for.
  // Damaged: the file is not a sound store of ours (corrupt, not a database,
  // foreign schema); the caller decides what to do with it. Unavailable: it
  // cannot be opened at all (missing directory, no permission).
  //
  // A file that cannot be opened for writing (read-only medium or directory) is
  // opened read-only: its values are read and every write fails.
  OpenResult open(const std::string& path);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  bool isReadOnly() const { return readOnly_; }

  // Texts longer than this are neither written nor read back.
  static constexpr std::size_t kMaxTextBytes = 16 << 20;

  enum class Lookup { Found, Absent, Unreadable, Failed };
  // The row under `key`. Unreadable: there is one, but not one this store
  // writes. Failed: the file could not be read (`why` says why).
  Lookup lookup(const std::string& key, StoredValue& value, std::string& why) const;
  // Whether the file holds any row at all.
  bool hasRows() const;
  // Rows in the file, readable or not; a full scan of the table.
  std::size_t rowCount() const;

  // Writes all the given entries in one transaction; all or none land.
  bool write(const std::vector<std::pair<const std::string*, const StoredValue*>>& entries);

  // Why the last failed open or write failed.
  const std::string& lastError() const { return lastError_; }

 private:
  OpenResult openWith(const std::string& name, int flags);
  OpenResult check();
  OpenResult checkSchema();
  OpenResult configure();
  sqlite3_int64 pragmaNumber(const char* sql) const;
  bool exec(const char* sql);
  void rollback();
  bool step(sqlite3_stmt* statement);
  void rememberError(const char* what);
  void finalize();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  std::string lastError_;
  bool readOnly_ = false;
};

}  // namespace engine
