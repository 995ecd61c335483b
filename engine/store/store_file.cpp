/*
 * Reads and writes typed rows in one SQLite table, `entries`. open() tries for writing, then
 * read-only; each try goes through openWith(), which checks the file, checks its schema, sets it
 * up if writable and prepares the statements that lookup() and write() reuse. Results separate a
 * damaged file, which a caller may replace, from one that is merely unavailable. Failures leave
 * their reason in lastError_, which close() keeps so that it can still be read afterwards.
 */
#include "engine/store/store_file.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/platform/log.h"

namespace engine {

namespace {

// Rows carry their type as one of these numbers; they are part of the file format.
constexpr int kIntegerRow = 1;
constexpr int kFloatRow = 2;
constexpr int kTextRow = 3;
constexpr int kBooleanRow = 4;

// How long a call blocks its thread retrying a lock held by another connection before it fails as
// busy.
constexpr int kBusyTimeoutMilliseconds = 2000;

// Spelled out case by case so that reordering the enum cannot change the file format. The 0 at the
// end is a number readValue() refuses.
int rowType(StoredType type) {
  switch (type) {
    case StoredType::Integer:
      return kIntegerRow;
    case StoredType::Float:
      return kFloatRow;
    case StoredType::Text:
      return kTextRow;
    case StoredType::Boolean:
      return kBooleanRow;
  }
  return 0;
}

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. A lock or I/O error must not count as damage, because a
// damaged file gets moved aside.
StoreFile::OpenResult classify(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? StoreFile::OpenResult::Damaged
                                                               : StoreFile::OpenResult::Unavailable;
}

// The value of a row of (type, value) columns, or false when the row is not
// one this store writes.
bool readValue(sqlite3_stmt* row, StoredValue& value) {
  const int storage = sqlite3_column_type(row, 1);
  switch (sqlite3_column_int(row, 0)) {
    case kIntegerRow: {
      if (storage != SQLITE_INTEGER) return false;
      // Read as 64 bits so that the range test sees the whole number; a 32-bit read would turn
      // 4294967297 into 1 and accept it.
      const sqlite3_int64 number = sqlite3_column_int64(row, 1);
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max())
        return false;
      value = static_cast<std::int32_t>(number);
      return true;
    }
    case kFloatRow:
      // SQLite keeps a NaN as NULL.
      if (storage == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
      }
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
      {
        // No float was saved as a finite number beyond float's range, and converting one is undefined.
        const double number = sqlite3_column_double(row, 1);
        // Infinities skip the range test and convert to float infinities. A finite 1e39 is above
        // float's maximum of about 3.4e38 and is refused.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(number);
      }
      return true;
    case kTextRow: {
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return false;
      if (static_cast<std::size_t>(sqlite3_column_bytes(row, 1)) > StoreFile::kMaxTextBytes) return false;
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 1));
      // SQLite gives a null pointer for a zero-length blob, hence the fallback. The explicit
      // length keeps zero bytes inside the text.
      value = std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
      return true;
    }
    case kBooleanRow: {
      if (storage != SQLITE_INTEGER) return false;
      const sqlite3_int64 flag = sqlite3_column_int64(row, 1);
      if (flag != 0 && flag != 1) return false;
      value = flag == 1;
      return true;
    }
  }
  return false;
}

// SQLite's result code; a text over its length limit is refused here.
int bindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  switch (typeOf(value)) {
    case StoredType::Integer:
      return sqlite3_bind_int(statement, index, std::get<std::int32_t>(value));
    case StoredType::Float: {
      const float number = std::get<float>(value);
      // Stored as NULL on purpose, which readValue() turns back into NaN.
      return std::isnan(number) ? sqlite3_bind_null(statement, index)
                                : sqlite3_bind_double(statement, index, number);
    }
    case StoredType::Text: {
      const std::string& text = std::get<std::string>(value);
      if (text.size() > StoreFile::kMaxTextBytes) return SQLITE_TOOBIG;
      // SQLITE_STATIC means SQLite does not copy the text, so the value must outlive the binding;
      // write() clears the bindings before it returns.
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    case StoredType::Boolean:
      return sqlite3_bind_int(statement, index, std::get<bool>(value) ? 1 : 0);
  }
  return SQLITE_MISUSE;
}

// A URI naming `path`, for the open flags that only URIs carry.
std::string fileUri(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
      // An unescaped '?' would start the parameters and '#' the fragment, cutting the path short.
      // "a b?" becomes "file:a%20b%3F": the space is 0x20, giving the digits 2 and 0.
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace

StoreFile::~StoreFile() { close(); }

StoreFile::OpenResult StoreFile::open(const std::string& path) {
  const OpenResult result = openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // Only an unavailable file is tried again read-only; a damaged one is reported at once.
  if (result != OpenResult::Unavailable) return result;
  // Each further try overwrites lastError_. The reason writing failed is the one worth reporting,
  // so it is put back whether or not the file can be read.
  const std::string writeError = lastError_;
  // A cleanly closed journal needs files beside the store that a read-only
  // directory cannot hold; as nothing can change the store there, it is read
  // as it stands.
  if (openWith(path, SQLITE_OPEN_READONLY) == OpenResult::Opened ||
      openWith(fileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) ==
          OpenResult::Opened) {
    readOnly_ = true;
    lastError_ = writeError;
    return OpenResult::Opened;
  }
  lastError_ = writeError;
  return result;
}

StoreFile::OpenResult StoreFile::openWith(const std::string& name, int flags) {
  close();
  // A link is refused here as well as by the store's own check: the file
  // could have become one in between.
  // Full mutex: deferred commits write on their own thread while this one reads.
  const int code =
      sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // The message comes from the connection, so it is taken before close(). A failed open usually
    // still leaves a handle that has to be closed.
    rememberError("open");
    close();
    return classify(code);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
  // SQLite quietly opens a write-protected file read-only when asked for writing.
  const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0 || sqlite3_db_readonly(db_, "main") == 1;
  // Opening succeeds in this case, so no error from SQLite would explain why saves will not last.
  if (readOnly && (flags & SQLITE_OPEN_READONLY) == 0) lastError_ = "the file itself is write-protected";
  // The order matters: configure() is the stage that writes, so it runs only after both checks
  // have passed. It is skipped for a read-only file, which can neither change its journal nor gain
  // a table.
  for (auto stage : {&StoreFile::check, &StoreFile::checkSchema, &StoreFile::configure}) {
    if (readOnly && stage == &StoreFile::configure) continue;
    if (const OpenResult result = (this->*stage)(); result != OpenResult::Opened) {
      close();
      return result;
    }
  }
  // Needs the table, which configure() has made by now in a fresh file. A read-only file without
  // tables passes checkSchema() but fails here, and so is unavailable.
  if (sqlite3_prepare_v2(db_, "SELECT type, value FROM entries WHERE key = ?1", -1, &lookup_, nullptr) !=
      SQLITE_OK) {
    rememberError("prepare");
    close();
    return OpenResult::Unavailable;
  }
  if (readOnly) {
    readOnly_ = true;
    return OpenResult::Opened;
  }
  // BEGIN IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up before
  // any row is sent. The upsert replaces both type and value of an existing key, so a key can
  // change type.
  const bool prepared =
      sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_,
                         "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                         -1, &upsert_, nullptr) == SQLITE_OK;
  if (!prepared) {
    rememberError("prepare");
    close();
    return OpenResult::Unavailable;
  }
  return OpenResult::Opened;
}

// A healthy file answers with the single row "ok"; otherwise the first row describes a problem,
// and that alone is kept. A file that is not a database already fails in prepare or step, and
// classify() sorts that code.
StoreFile::OpenResult StoreFile::check() {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
  std::string verdict;
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
      code = SQLITE_OK;
    }
  }
  if (code != SQLITE_OK) {
    rememberError("integrity check");
    sqlite3_finalize(statement);
    return classify(code);
  }
  sqlite3_finalize(statement);
  if (verdict != "ok") {
    lastError_ = "integrity check: " + verdict;
    return OpenResult::Damaged;
  }
  return OpenResult::Opened;
}

// Runs before anything is written, so that a file that is not ours is kept as it was found.
StoreFile::OpenResult StoreFile::checkSchema() {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT count(*), count(CASE WHEN name = 'entries' THEN 1 END) FROM sqlite_schema",
                         -1, &statement, nullptr) != SQLITE_OK ||
      sqlite3_step(statement) != SQLITE_ROW) {
    rememberError("schema");
    sqlite3_finalize(statement);
    return classify(sqlite3_errcode(db_));
  }
  const int objects = sqlite3_column_int(statement, 0);
  const bool hasEntries = sqlite3_column_int(statement, 1) == 1;
  sqlite3_finalize(statement);
  statement = nullptr;
  // A new or empty file has no schema objects yet; configure() will create the table.
  if (objects == 0) return OpenResult::Opened;
  // Preparing compiles the query without reading rows, which is enough to prove that the three
  // columns exist.
  if (hasEntries &&
      sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_finalize(statement);
    return OpenResult::Opened;
  }
  sqlite3_finalize(statement);
  lastError_ = "schema: not a save store";
  return OpenResult::Damaged;
}

StoreFile::OpenResult StoreFile::configure() {
  sqlite3_stmt* statement = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    mode = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(statement);
  // A store on a read-only medium keeps its old journal; it is still readable.
  if (mode != "wal") log("save store: write-ahead journal unavailable (journal mode '%s')", mode.c_str());
  // Makes SQLite sync the journal at every commit, so a committed write survives a power cut.
  if (!exec("PRAGMA synchronous=FULL")) return OpenResult::Unavailable;
  // `value` has no declared type, so SQLite stores what is bound without converting it: the text
  // "12" stays text. readValue() relies on this when it checks the storage class.
  if (!exec("CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
            "WITHOUT ROWID"))
    return classify(sqlite3_errcode(db_));
  return OpenResult::Opened;
}

// Unreadable means that the row exists but its type or value is not one the store writes; Failed
// means that SQLite could not answer, and only then is `why` set.
StoreFile::Lookup StoreFile::lookup(const std::string& key, StoredValue& value, std::string& why) const {
  if (!lookup_) return Lookup::Absent;
  Lookup result = Lookup::Absent;
  if (sqlite3_bind_text64(lookup_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
    why = "bind: a key the file cannot hold";
    result = Lookup::Failed;
  } else if (const int code = sqlite3_step(lookup_); code == SQLITE_ROW) {
    result = readValue(lookup_, value) ? Lookup::Found : Lookup::Unreadable;
  } else if (code != SQLITE_DONE) {
    why = std::string("read: ") + sqlite3_errmsg(db_);
    result = Lookup::Failed;
  }
  // Resetting ends the read, which would otherwise hold its snapshot of the file open. The binding
  // points into the caller's key and must not outlast this call; the value has been copied out by
  // now.
  sqlite3_reset(lookup_);
  sqlite3_clear_bindings(lookup_);
  return result;
}

// EXISTS stops at the first row, which is cheaper than rowCount() on a large table. lookup_ is set
// only once the file has passed its checks, so it doubles as the test for an open store.
bool StoreFile::hasRows() const {
  return lookup_ && pragmaNumber("SELECT EXISTS(SELECT 1 FROM entries)") != 0;
}

std::size_t StoreFile::rowCount() const {
  return lookup_ ? static_cast<std::size_t>(pragmaNumber("SELECT count(*) FROM entries")) : 0;
}

// A query that fails gives 0, so callers cannot tell it from an empty table.
sqlite3_int64 StoreFile::pragmaNumber(const char* sql) const {
  sqlite3_stmt* statement = nullptr;
  sqlite3_int64 number = 0;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    number = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return number;
}

// All entries land in one transaction or none do. The keys and values must stay alive and
// unchanged until this returns, as they are bound without copying.
bool StoreFile::write(const std::vector<std::pair<const std::string*, const StoredValue*>>& entries) {
  if (!db_ || readOnly_) {
    lastError_ = db_ ? "the file can only be read" : "no database open";
    return false;
  }
  // No transaction has started if this fails, so there is nothing to roll back.
  if (!step(begin_)) return false;
  for (const auto& [key, value] : entries) {
    const bool bound =
        sqlite3_bind_text64(upsert_, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
        sqlite3_bind_int(upsert_, 2, rowType(typeOf(*value))) == SQLITE_OK &&
        bindValue(upsert_, 3, *value) == SQLITE_OK;
    if (!bound) lastError_ = "bind: a key or value the file cannot hold";
    if (!bound || !step(upsert_)) {
      sqlite3_clear_bindings(upsert_);
      rollback();
      return false;
    }
  }
  sqlite3_clear_bindings(upsert_);
  // A failed commit can leave the transaction open, and the next BEGIN would then fail; hence the
  // rollback.
  if (!step(commit_)) {
    rollback();
    return false;
  }
  return true;
}

// Statements go first, as SQLite keeps a connection alive until its last statement is finalized.
// Calling this again does nothing, which lets each failing path in openWith() use it.
void StoreFile::close() {
  finalize();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  readOnly_ = false;
}

void StoreFile::finalize() {
  // Finalizing a null statement does nothing, so this also cleans up after an open that prepared
  // only some of them.
  for (sqlite3_stmt** statement : {&begin_, &commit_, &upsert_, &lookup_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
}

// SQLite may already have rolled back on its own (a full disk does that).
void StoreFile::rollback() {
  // Autocommit is off only inside a transaction. The result is ignored and lastError_ left alone,
  // so that it still tells why the write failed.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool StoreFile::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  rememberError(sql);
  return false;
}

// Resets the statement even after a failure, so that it can be bound and run again. The error is
// recorded before the reset, under the statement's own SQL, in which parameters stay as ?1 and no
// saved value appears.
bool StoreFile::step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
  if (!ok) rememberError(sqlite3_sql(statement));
  sqlite3_reset(statement);
  return ok;
}

void StoreFile::rememberError(const char* what) {
  // A null connection here means that SQLite could not allocate one, so there is no handle to ask
  // for a message.
  lastError_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
}

}  // namespace engine
