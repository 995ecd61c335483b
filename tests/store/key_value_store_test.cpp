/*
 * These tests run the key-value store against real SQLite files in a temporary directory. A result
 * is checked through the store's own getters, through a second read-only connection, or after
 * closing and reopening, which separates what is held in memory from what reached the file.
 * Failures are provoked with an impossible path, a file size limit and a read-only directory; the
 * last two run in a child process because they change limits or user identity for the whole
 * process. Captured log lines are counted to show that repeated failures do not repeat the
 * message.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/platform/files.h"
#include "tests/store/store_test_support.h"

namespace {

using engine::KeyValueStore;
using engine::StoreBatch;
using store_test::CapturedLog;
using store_test::TemporaryDirectory;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return directory_.file("save.sqlite3"); }

  // Rows committed to the file, as another process would see them.
  int committedRows() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Stays -1 when the file cannot be opened or the table is absent, so a failed query cannot
    // pass for an empty table.
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      rows = sqlite3_column_int(statement, 0);
    // The statement goes before its connection. Finalizing a null statement does nothing, so the
    // path where preparing failed needs no branch.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
  }

  // Outlives the stores declared in a test body, since those locals are destroyed before the
  // fixture; their files are closed by the time the directory is removed.
  TemporaryDirectory directory_;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadAsZero) {
  KeyValueStore store(path());
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.getInteger("Player"), 0);
  EXPECT_EQ(store.getFloat("scale"), 0.0f);
  EXPECT_EQ(store.getText("name"), "");
  EXPECT_FALSE(store.getBoolean("flag"));
  // The four reads above must not have inserted their defaults.
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(KeyValueStoreTest, EveryTypeSurvivesReopeningWithItsExactValue) {
  // The explicit length keeps the bytes after the zero; built from the literal alone, the string
  // would end at "a".
  const std::string withNul("a\0b", 3);
  // Larger than SQLite's biggest page of 65536 bytes, so the value has to span several pages.
  const std::string large(200000, 'x');
  {
    KeyValueStore store(path());
    store.setInteger("min", std::numeric_limits<std::int32_t>::min());
    store.setInteger("max", std::numeric_limits<std::int32_t>::max());
    store.setInteger("last-130_12", 3);
    store.setFloat("third", 1.0f / 3.0f);
    store.setFloat("infinite", -std::numeric_limits<float>::infinity());
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setText("empty", "");
    store.setText("japanese", "てならい");
    store.setText("nul", withNul);
    store.setText("large", large);
    // Twelve bytes: "key", the zero byte and "with nul". A key cut at the zero would be stored as
    // "key", and the lookup below uses the full length too.
    store.setText(std::string("key\0with nul", 12), "kept");
    store.setBoolean("yes", true);
    store.setBoolean("no", false);
  }
  // The first store is already destroyed, so these values can come only from the file.
  KeyValueStore store(path());
  EXPECT_EQ(store.size(), 13u);
  EXPECT_EQ(store.getInteger("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.getInteger("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.getInteger("last-130_12"), 3);
  EXPECT_EQ(store.getFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.getFloat("infinite"), -std::numeric_limits<float>::infinity());
  // NaN never equals itself, hence isnan. SQLite turns a NaN bound as a double into NULL, which
  // makes this the float most easily lost.
  EXPECT_TRUE(std::isnan(store.getFloat("nan")));
  // An absent key also reads as "", so only contains tells a stored empty text from a lost one.
  // The same holds for the false stored under "no".
  EXPECT_TRUE(store.contains("empty"));
  EXPECT_EQ(store.getText("japanese"), "てならい");
  EXPECT_EQ(store.getText("nul"), withNul);
  EXPECT_EQ(store.getText("large"), large);
  EXPECT_EQ(store.getText(std::string("key\0with nul", 12)), "kept");
  EXPECT_TRUE(store.getBoolean("yes"));
  EXPECT_TRUE(store.contains("no"));
  EXPECT_FALSE(store.getBoolean("no"));
}

TEST_F(KeyValueStoreTest, EachWriteIsInTheFileWhenItReturns) {
  KeyValueStore store(path());
  store.setInteger("a", 1);
  EXPECT_EQ(committedRows(), 1);
  store.setInteger("a", 2);
  store.setText("b", "two");
  // Two rows after three writes: the second value of "a" replaced the first in its row.
  EXPECT_EQ(committedRows(), 2);
}

// A set that changes nothing sends nothing to the file; a change of value or
// of type still does.
TEST_F(KeyValueStoreTest, SettingAnUnchangedValueWritesNothing) {
  KeyValueStore store(path());
  store.setInteger("a", 1);
  store.setFloat("f", 0.5f);
  store.setText("t", "x");
  store.setBoolean("b", true);
  // Taken after the first four writes, so the checks below depend on differences and not on how
  // many writes opening needs.
  const std::size_t writes = store.fileWrites();
  store.setInteger("a", 1);
  store.setFloat("f", 0.5f);
  store.setText("t", "x");
  store.setBoolean("b", true);
  {
    StoreBatch batch(store);
    store.setInteger("a", 1);
  }
  EXPECT_EQ(store.fileWrites(), writes);
  // The number is still 1, but the type goes from integer to float, and that alone costs a write.
  store.setFloat("a", 1.0f);
  EXPECT_EQ(store.fileWrites(), writes + 1);
  store.setFloat("a", 2.0f);
  EXPECT_EQ(store.fileWrites(), writes + 2);
  store.close();
  store.open(path());
  EXPECT_EQ(store.getFloat("a"), 2.0f);
}

TEST_F(KeyValueStoreTest, BatchedWritesLandTogetherWhenTheOutermostBatchEnds) {
  KeyValueStore store(path());
  store.setInteger("before", 1);
  {
    StoreBatch batch(store);
    for (int i = 0; i < 100; ++i) store.setInteger("k" + std::to_string(i), i);
    {
      StoreBatch inner(store);
      store.setInteger("inner", 7);
    }
    EXPECT_EQ(store.getInteger("k42"), 42);
    EXPECT_EQ(store.getInteger("inner"), 7);
    // The inner batch has ended, yet the other connection still sees just "before"; the getters
    // above already see the pending values.
    EXPECT_EQ(committedRows(), 1);
  }
  // "before", k0 to k99 and "inner" make 1 + 100 + 1 = 102.
  EXPECT_EQ(committedRows(), 102);
  store.close();
  store.open(path());
  EXPECT_EQ(store.getInteger("k99"), 99);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeAnswersZeroAndLogsOncePerKey) {
  KeyValueStore store(path());
  store.setText("levelsetNm", "12");
  store.setFloat("scale", 0.5f);
  CapturedLog log;
  EXPECT_EQ(store.getInteger("levelsetNm"), 0);
  EXPECT_EQ(store.getInteger("levelsetNm"), 0);
  EXPECT_FALSE(store.getBoolean("levelsetNm"));
  EXPECT_EQ(store.getText("scale"), "");
  // Four mismatched reads touch two keys, giving two lines. Reading "levelsetNm" as boolean after
  // integer adds none, so the key decides and not the type asked for.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.count("\"levelsetNm\" holds a text value and was read as integer"), 1);
  EXPECT_EQ(store.getText("levelsetNm"), "12");

  // The latest write decides the type, in memory and in the file.
  store.setInteger("levelsetNm", 12);
  EXPECT_EQ(store.getInteger("levelsetNm"), 12);
  EXPECT_EQ(store.getText("levelsetNm"), "");
  store.close();
  store.open(path());
  EXPECT_EQ(store.getInteger("levelsetNm"), 12);
  EXPECT_EQ(store.getFloat("scale"), 0.5f);
}

TEST_F(KeyValueStoreTest, UnusableLocationKeepsValuesInMemoryAndLogsOnce) {
  store_test::writeFile(directory_.file("plain-file"), "not a directory");
  CapturedLog log;
  KeyValueStore store;
  // A regular file stands where a directory is needed, so opening fails for any user, root
  // included.
  EXPECT_FALSE(store.open(directory_.file("plain-file") + "/save.sqlite3"));
  EXPECT_FALSE(store.isPersistent());
  for (int i = 0; i < 20; ++i) store.setInteger("last1_" + std::to_string(i), i);
  EXPECT_EQ(store.getInteger("last1_19"), 19);
  EXPECT_TRUE(store.hasUnsavedValues());
  // The one line comes from the failed open; the 20 sets add nothing to it.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count("cannot open"), 1);
}

// A file size limit makes every write past the current end fail as a full disk
// would. It runs in a child process so that the limit touches nothing else.
TEST_F(KeyValueStoreTest, FullDiskIsLoggedOnceAndTheValuesAreSavedOnceWritingWorksAgain) {
  const std::string file = path();
  // The store is opened inside the child because a SQLite connection must not be carried across a
  // fork. The limit equals the current size of the "-wal" file, so anything appended there fails,
  // and ignoring SIGXFSZ turns that into a write error instead of ending the process. Only the
  // soft limit is lowered, which lets the child raise it again. The next set then also writes the
  // values held back: "first", 50 pages and "after" make 52.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        int failures = 0;
        auto expect = [&failures](bool condition, const char* what) {
          // Failures are counted by hand because the parent learns the result from the exit
          // status; the text on stderr names the condition.
          if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
          }
        };
        CapturedLog log;
        KeyValueStore store(file);
        store.setInteger("first", 1);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit limited = original;
        limited.rlim_cur = std::filesystem::file_size(file + "-wal");
        setrlimit(RLIMIT_FSIZE, &limited);
        for (int i = 0; i < 50; ++i) store.setText("page" + std::to_string(i), std::string(2000, 'p'));
        expect(store.hasUnsavedValues(), "values held back");
        expect(store.getText("page49").size() == 2000, "value readable while unsaved");
        expect(log.count("cannot write") == 1 && log.lines().size() == 1, "one log line for 50 failures");
        setrlimit(RLIMIT_FSIZE, &original);
        store.setInteger("after", 2);
        expect(!store.hasUnsavedValues(), "everything written");
        expect(log.count("works again") == 1, "recovery logged");
        store.close();
        KeyValueStore reopened(file);
        expect(reopened.size() == 52, "all 52 values in the file");
        expect(reopened.getText("page0").size() == 2000, "page0 in the file");
        std::_Exit(failures == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A key formatted from the wrong number of arguments comes out empty; such a
// value used to be written and then lost on the next start.
TEST_F(KeyValueStoreTest, TheEmptyKeyAndOversizedTextsAreRefusedWithALogLine) {
  KeyValueStore store(path());
  store.setText("name", "kept");
  CapturedLog log;
  EXPECT_FALSE(store.setInteger("", 5));
  EXPECT_FALSE(store.setText("", "x"));
  EXPECT_FALSE(store.setText("name", std::string(engine::StoreFile::kMaxTextBytes + 1, 'a')));
  // Refusals are logged per attempt: two sets under the empty key give two lines.
  EXPECT_EQ(log.count("under the empty key is refused"), 2);
  EXPECT_EQ(log.count("text for \"name\" is refused"), 1);
  EXPECT_EQ(store.getInteger(""), 0);
  EXPECT_FALSE(store.contains(""));
  EXPECT_EQ(store.getText("name"), "kept");
  // A refused value is dropped, not queued for a later write.
  EXPECT_FALSE(store.hasUnsavedValues());
  // The limit is inclusive: exactly kMaxTextBytes is accepted, one byte more was refused above.
  EXPECT_TRUE(store.setText("largest", std::string(engine::StoreFile::kMaxTextBytes, 'b')));
  store.close();
  store.open(path());
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store.getText("name"), "kept");
  EXPECT_EQ(store.getText("largest").size(), engine::StoreFile::kMaxTextBytes);
}

// Root writes anywhere, so the child gives up root before it opens the store;
// the directory is made read-only for an ordinary user as well.
TEST_F(KeyValueStoreTest, AStoreInAReadOnlyDirectoryIsReadAndSavesAreKeptInMemory) {
  {
    KeyValueStore store(path());
    store.setInteger("last1_12", 3);
    store.setText("name", "hana");
  }
  // Closing the last connection folds the log into the database and deletes it. The child must
  // find the values in the main file, since it cannot create files beside it.
  ASSERT_FALSE(std::filesystem::exists(path() + "-wal"));
  const std::string file = path();
  const std::string directory = directory_.path().string();
  // The exit code names the first check to fail: 3 giving up root, 4 reading, 5 setting, 6
  // logging. The group is changed before the user, because without root it could no longer be
  // changed.
  EXPECT_EXIT(
      {
        std::filesystem::permissions(directory, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        CapturedLog log;
        KeyValueStore store(file);
        const bool read = store.getInteger("last1_12") == 3 && store.getText("name") == "hana";
        const bool saved = store.setInteger("last1_12", 4) && store.getInteger("last1_12") == 4;
        const bool logged = log.count("can only be read") == 1 && log.lines().size() == 1;
        std::_Exit(read ? (saved ? (logged ? 0 : 6) : 5) : 4);
      },
      ::testing::ExitedWithCode(0), "");
  // The child's permission change is on the directory itself and outlasts the child; without this
  // the directory's files could not be removed.
  std::filesystem::permissions(directory, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  KeyValueStore store(path());
  // Still 3: the 4 set by the child lived in its memory alone.
  EXPECT_EQ(store.getInteger("last1_12"), 3);
}

TEST_F(KeyValueStoreTest, SharedStoreOpensInTheWritableDirectoryCurrentWhenFirstUsed) {
  engine::Files& files = engine::Files::instance();
  files.setWritableDirectory(directory_.file("user"));
  // Drops a shared store opened earlier, which would otherwise stay at its old path; the next call
  // to shared() opens one in the new directory.
  KeyValueStore::closeShared();
  KeyValueStore::shared().setInteger("Player", -130);
  EXPECT_EQ(KeyValueStore::shared().path(), directory_.file("user/save.sqlite3"));
  KeyValueStore::closeShared();
  EXPECT_EQ(KeyValueStore::shared().getInteger("Player"), -130);
  // Leaves no shared store open on a file whose directory is about to be removed.
  KeyValueStore::closeShared();
}

}  // namespace
