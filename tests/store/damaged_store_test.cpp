/*
 * Makes files the store cannot use, opens a store on each, and checks that the old bytes end up
 * whole in a file set aside while an empty, persistent store starts at the original path. Each
 * kind of damage is a named function given to one parameterised test, which runs it before the
 * store is opened. A last test damages the same path repeatedly to check that the files set aside
 * do not replace each other.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "engine/store/key_value_store.h"
#include "tests/store/store_test_support.h"

namespace fs = std::filesystem;

namespace {

using engine::KeyValueStore;
using store_test::CapturedLog;
using store_test::TemporaryDirectory;

// A write-ahead log moved along with its database is left out, so one damaged store counts once:
// save.damaged-1.sqlite3 is found, save.damaged-1.sqlite3-wal is not.
std::vector<fs::path> filesAside(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
        entry.path().extension() != ".sqlite3-wal")
      found.push_back(entry.path());
  return found;
}

// The batch is declared after the store and so ends first, writing all the entries together before
// the store closes. Their values alone take 3000 * 40 = 120000 bytes, enough for the overwriting
// and truncating cases to hit real content.
void writeFullStore(const std::string& path) {
  KeyValueStore store(path);
  engine::StoreBatch batch(store);
  for (int i = 0; i < 3000; ++i) store.setText("entry" + std::to_string(i), std::string(40, 'v'));
}

// The file keeps its length as long as offset plus bytes.size() stays within it. An offset past
// the end makes replace throw.
void overwrite(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::string contents = store_test::readFile(path);
  contents.replace(offset, bytes.size(), bytes);
  store_test::writeFile(path, contents);
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {
 protected:
  TemporaryDirectory directory_;
};

TEST_P(DamagedStoreTest, IsMovedAsideKeptWhole_LoggedOnce_AndAFreshStoreStarts) {
  const std::string path = directory_.file("save.sqlite3");
  GetParam().make(path);
  // Taken before the store is opened, since opening moves this file away.
  const std::string damaged = store_test::readFile(path);

  CapturedLog log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(path));
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.size(), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos);

  const auto aside = filesAside(directory_.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print both binary files.
  EXPECT_TRUE(store_test::readFile(aside[0].string()) == damaged)
      << "the file aside differs from the damaged one";
  EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos);

  store.setInteger("Player", 1);
  store.close();
  EXPECT_EQ(store_test::integrityCheck(path), "ok");
  store.open(path);
  EXPECT_EQ(store.getInteger("Player"), 1);
  // Still one: reopening the fresh store must not set it aside as well.
  EXPECT_EQ(filesAside(directory_.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(Damage{"NotADatabase",
                             [](const std::string& path) {
                               store_test::writeFile(path, std::string(5000, '\x7f') + "save");
                             }},
                      Damage{"ForeignSchema",
                             [](const std::string& path) {
                               sqlite3* db = nullptr;
                               sqlite3_open(path.c_str(), &db);
                               // This is a sound SQLite file, but its entries table lacks the key,
                               // type and value columns, so only a look at the schema can reject
                               // it.
                               sqlite3_exec(db, "CREATE TABLE entries(name TEXT, score INTEGER)", nullptr,
                                            nullptr, nullptr);
                               sqlite3_close(db);
                             }},
                      Damage{"OverwrittenPages",
                             [](const std::string& path) {
                               writeFullStore(path);
                               // Covers bytes 12288 to 28671 and leaves the header as it was, so
                               // the damage shows only further into the file.
                               overwrite(path, 4096 * 3, std::string(4096 * 4, '\xab'));
                             }},
                      Damage{"OverwrittenHeader",
                             [](const std::string& path) {
                               writeFullStore(path);
                               // An SQLite header is 100 bytes long and starts with the text that
                               // identifies the format.
                               overwrite(path, 0, std::string(100, '\0'));
                             }},
                      Damage{"Truncated",
                             [](const std::string& path) {
                               writeFullStore(path);
                               fs::resize_file(path, fs::file_size(path) / 2);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedStoreAgainTest, EachDamagedFileIsKeptUnderItsOwnName) {
  TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  for (int round = 0; round < 3; ++round) {
    store_test::writeFile(path, "garbage " + std::to_string(round) + std::string(1000, '#'));
    KeyValueStore store(path);
    EXPECT_TRUE(store.isPersistent());
  }
  // One per round. A fixed name for the file aside would leave just the last.
  EXPECT_EQ(filesAside(directory.path()).size(), 3u);
}

}  // namespace
