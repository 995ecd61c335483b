#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/store/key_value_store.h"
#include "tests/store/store_test_support.h"

namespace {

using engine::KeyValueStore;
using store_test::CapturedLog;

// Rows another program (or a damaged disk) could leave in the file, each read
// back as every type. None may crash or hang a reader; a row the store would
// not have written reads as zero.
TEST(HostileRowsTest, EveryDamagedOrHostileRowReadsSafely) {
  struct Row {
    const char* insert;  // key, type, value as SQL
    std::string key;
    std::int32_t integer;
    float real;
    std::string text;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Row rows[] = {
      {"'int-as-text', 1, 'seven'", "int-as-text", 0, 0, ""},
      {"'two-to-forty', 1, 1099511627776", "two-to-forty", 0, 0, ""},
      {"'int-as-real', 1, 3.5", "int-as-real", 0, 0, ""},
      {"'last1_12', 1, -5", "last1_12", -5, 0, ""},
      {"'lowest', 1, -2147483648", "lowest", std::numeric_limits<std::int32_t>::min(), 0, ""},
      {"'float-as-blob', 2, x'00'", "float-as-blob", 0, 0, ""},
      {"'float-beyond-range', 2, 1e300", "float-beyond-range", 0, 0, ""},
      {"'float-infinite', 2, 9e999", "float-infinite", 0, inf, ""},
      {"'float-nan', 2, NULL", "float-nan", 0, nan, ""},
      {"'bad-utf8', 3, CAST(x'fffe80' AS TEXT)", "bad-utf8", 0, 0, "\xff\xfe\x80"},
      {"x'ff00', 3, 'key with a nul'", std::string("\xff\0", 2), 0, 0, "key with a nul"},
      {"'text-as-int', 3, 12", "text-as-int", 0, 0, ""},
      {"'huge-text', 3, zeroblob(100000000)", "huge-text", 0, 0, ""},
      {"'bool-two', 4, 2", "bool-two", 0, 0, ""},
      {"'type-99', 99, 1", "type-99", 0, 0, ""},
      {"'type-negative', -1, 1", "type-negative", 0, 0, ""},
      {"'', 1, 7", "", 0, 0, ""},
  };
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  { KeyValueStore create(path); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const Row& row : rows) {
    const std::string sql = std::string("INSERT INTO entries(key, type, value) VALUES(") + row.insert + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  CapturedLog log;
  KeyValueStore store(path);
  ASSERT_TRUE(store.isPersistent());
  EXPECT_EQ(log.count("11 unreadable entries skipped"), 1);
  EXPECT_EQ(store.size(), 6u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.insert);
    EXPECT_EQ(store.getInteger(row.key), row.integer);
    const float real = store.getFloat(row.key);
    if (std::isnan(row.real))
      EXPECT_TRUE(std::isnan(real));
    else
      EXPECT_EQ(real, row.real);
    // Sizes first: a failure must not print a 100 MB text.
    const std::string text = store.getText(row.key);
    ASSERT_EQ(text.size(), row.text.size());
    EXPECT_EQ(text, row.text);
    EXPECT_FALSE(store.getBoolean(row.key));
  }
  // The store stays usable: a good value over a bad row is saved and read back.
  store.setInteger("two-to-forty", 40);
  store.close();
  store.open(path);
  EXPECT_EQ(store.getInteger("two-to-forty"), 40);
}

}  // namespace
