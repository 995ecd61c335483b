#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

#include "app/stored_value_check.h"
#include "engine/store/key_value_store.h"
#include "tests/store/store_test_support.h"

namespace fs = std::filesystem;

namespace {

using engine::KeyValueStore;
using store_test::CapturedLog;

// A row another program (or a damaged disk) could leave in the file, and what
// each type reads for its key: a row the game could not have saved reads as zero.
struct Row {
  const char* insert;  // key, type, value as SQL
  std::string key;
  std::int32_t integer;
  float real;
  std::string text;
};

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

const Row kRows[] = {
    {"'int-as-text', 1, 'seven'", "int-as-text", 0, 0, ""},
    {"'two-to-forty', 1, 1099511627776", "two-to-forty", 0, 0, ""},
    {"'int-as-real', 1, 3.5", "int-as-real", 0, 0, ""},
    {"'lowest', 1, -2147483648", "lowest", std::numeric_limits<std::int32_t>::min(), 0, ""},
    {"'float-as-blob', 2, x'00'", "float-as-blob", 0, 0, ""},
    {"'float-beyond-range', 2, 1e300", "float-beyond-range", 0, 0, ""},
    {"'float-infinite', 2, 9e999", "float-infinite", 0, kInfinity, ""},
    {"'float-nan', 2, NULL", "float-nan", 0, kNan, ""},
    {"'bad-utf8', 3, CAST(x'fffe80' AS TEXT)", "bad-utf8", 0, 0, "\xff\xfe\x80"},
    // A key the store never writes (a blob with a NUL) is no key of its.
    {"x'ff00', 3, 'key with a nul'", std::string("\xff\0", 2), 0, 0, ""},
    {"'text-as-int', 3, 12", "text-as-int", 0, 0, ""},
    {"'huge-text', 3, zeroblob(17000000)", "huge-text", 0, 0, ""},
    {"'bool-two', 4, 2", "bool-two", 0, 0, ""},
    {"'type-99', 99, 1", "type-99", 0, 0, ""},
    {"'type-negative', -1, 1", "type-negative", 0, 0, ""},
    {"'', 1, 7", "", 0, 0, ""},
    // Values of the game's own keys that no play could store.
    {"'last1_1', 1, 2147483647", "last1_1", 0, 0, ""},
    {"'last-130_12', 1, -5", "last-130_12", 0, 0, ""},
    {"'last1_3', 1, 16777217", "last1_3", 0, 0, ""},
    {"'last1_4', 1, 16777216", "last1_4", 16777216, 0, ""},
    {"'scale', 2, NULL", "scale", 0, 0, ""},
    {"'scale', 2, 9e999", "scale", 0, 0, ""},
    {"'scale', 2, -9e999", "scale", 0, 0, ""},
    {"'scale', 2, 3e38", "scale", 0, 0, ""},
    {"'scale', 2, -1", "scale", 0, 0, ""},
    {"'scale', 2, 1.25", "scale", 0, 1.25f, ""},
    {"'startX', 2, 9e999", "startX", 0, 0, ""},
    {"'startY', 2, 480", "startY", 0, 480, ""},
};

void insert(const std::string& path, const Row& row) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql =
      std::string(
          "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
          "WITHOUT ROWID; INSERT INTO entries(key, type, value) VALUES(") +
      row.insert + ")";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// What can stand at the store's name. `outside` is a folder beside the data
// directory that nothing may write into.
struct FileKind {
  const char* name;
  bool rowsAnswered;  // the store opens this file and answers its rows
  std::function<void(const std::string& path, const fs::path& outside, const Row& row)> make;
};

const FileKind kFiles[] = {
    {"Plain", true, [](const std::string& path, const fs::path&, const Row& row) { insert(path, row); }},
    {"OtherTablesOnly", false,
     [](const std::string& path, const fs::path&, const Row&) {
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE scores(name TEXT, score INTEGER)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"LinkToADatabaseElsewhere", false,
     [](const std::string& path, const fs::path& outside, const Row& row) {
       insert((outside / "other.sqlite3").string(), row);
       fs::create_symlink(outside / "other.sqlite3", path);
     }},
    {"DanglingLink", false,
     [](const std::string& path, const fs::path& outside, const Row&) {
       fs::create_symlink(outside / "nothing.sqlite3", path);
     }},
    {"LinkedJournal", false,
     [](const std::string& path, const fs::path& outside, const Row& row) {
       insert(path, row);
       store_test::writeFile((outside / "journal").string(), "not a journal");
       fs::create_symlink(outside / "journal", path + "-wal");
     }},
    {"Fifo", false,
     [](const std::string& path, const fs::path&, const Row&) { ::mkfifo(path.c_str(), 0600); }},
    {"Directory", false,
     [](const std::string& path, const fs::path&, const Row&) { fs::create_directory(path); }},
};

// Every file and directory below `folder`, with its contents for files.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found[entry.path().string()] = entry.is_regular_file() ? store_test::readFile(entry.path().string()) : "";
  return found;
}

void expectRowReads(const KeyValueStore& store, const Row& row, bool answered) {
  EXPECT_EQ(store.getInteger(row.key), answered ? row.integer : 0);
  const float real = store.getFloat(row.key);
  if (answered && std::isnan(row.real))
    EXPECT_TRUE(std::isnan(real));
  else
    EXPECT_EQ(real, answered ? row.real : 0);
  // Sizes first: a failure must not print a 17 MB text.
  const std::string text = store.getText(row.key);
  ASSERT_EQ(text.size(), answered ? row.text.size() : 0);
  if (answered) {
    EXPECT_EQ(text, row.text);
  }
  EXPECT_FALSE(store.getBoolean(row.key));
}

// Each hostile row in each kind of file, opened with the game's value check:
// none may crash, hang or write outside the data directory; a file that is
// not a store of its own is set aside with one line, and the fresh store
// keeps what is saved next.
TEST(HostileStoreTableTest, EveryHostileRowInEveryOddFileReadsSafelyAndWritesOnlyInside) {
  for (const FileKind& file : kFiles) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(std::string(file.name) + " holding " + row.insert);
      store_test::TemporaryDirectory directory;
      const fs::path data = directory.path() / "data", outside = directory.path() / "outside";
      fs::create_directories(data);
      fs::create_directories(outside);
      const std::string path = (data / KeyValueStore::kFileName).string();
      file.make(path, outside, row);
      const auto outsideBefore = snapshot(outside);

      CapturedLog log;
      {
        KeyValueStore store(path, isSoundStoredValue);
        ASSERT_TRUE(store.isWritable());
        expectRowReads(store, row, file.rowsAnswered);
        if (!file.rowsAnswered) {
          EXPECT_EQ(log.count("starting a fresh store"), 1);
          EXPECT_FALSE(store.setAsideAs().empty());
        }
        EXPECT_LE(log.lines().size(), 3u);
        EXPECT_TRUE(store.setInteger("Player", 1));
      }
      KeyValueStore again(path, isSoundStoredValue);
      EXPECT_EQ(again.getInteger("Player"), 1);
      EXPECT_TRUE(snapshot(outside) == outsideBefore) << "something outside the data directory changed";
      struct stat info {};
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
    }
  }
}

// The store's own reading, without the game's check: hostile rows read as the
// zero of the type asked for, and each such row is named in the log.
TEST(HostileStoreTableTest, UnreadableRowsAreNamedWhenRead) {
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  for (const char* sql : {"'int-as-text', 1, 'seven'", "'bool-two', 4, 2", "'type-99', 99, 1",
                          "'type-98', 98, 1", "'keep', 1, 12"})
    insert(path, {sql, "", 0, 0, ""});
  CapturedLog log;
  KeyValueStore store(path);
  EXPECT_EQ(store.getInteger("int-as-text"), 0);
  EXPECT_FALSE(store.getBoolean("bool-two"));
  EXPECT_EQ(store.getInteger("type-99"), 0);
  EXPECT_EQ(store.getInteger("type-99"), 0);
  EXPECT_EQ(store.getInteger("keep"), 12);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.count("\"int-as-text\" is unreadable"), 1);
  EXPECT_EQ(log.count("\"bool-two\" is unreadable"), 1);
  EXPECT_EQ(log.count("\"type-99\" is unreadable"), 1);
  EXPECT_EQ(store.getInteger("type-98"), 0);
  EXPECT_EQ(log.count("not named"), 1);
  // A good value over a bad row is saved and read back.
  store.setInteger("int-as-text", 40);
  store.close();
  store.open(path);
  EXPECT_EQ(store.getInteger("int-as-text"), 40);
}

}  // namespace
