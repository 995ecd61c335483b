/*
 * Gives the store tests temporary directories, captured log lines, an integrity check and
 * whole-file access in binary. The two classes tie cleanup to scope: one removes its directory,
 * the other clears the log sink. Clearing does not restore an earlier sink, so captures should not
 * be nested.
 */
#include "tests/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace store_test {

TemporaryDirectory::TemporaryDirectory() {
  static std::atomic<int> counter{0};
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  path_ = fs::temp_directory_path() /
          ("store_test_" + std::to_string(::getpid()) + "_" + (test ? std::string(test->name()) : "x") + "_" +
           std::to_string(counter++));
  // Process ids are reused, so a killed run may have left the same name behind.
  fs::remove_all(path_);
  // Parameterised test names contain a slash, which makes the path more than one level deep.
  fs::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

CapturedLog::CapturedLog() {
  engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

CapturedLog::~CapturedLog() { engine::setLogSink({}); }

int CapturedLog::count(const std::string& fragment) const {
  int matches = 0;
  // Counts lines, not occurrences within a line.
  for (const auto& line : lines_)
    if (line.find(fragment) != std::string::npos) ++matches;
  return matches;
}

std::string integrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  // Without the create flag, a missing file is reported instead of being made and found sound.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
      verdict = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return verdict;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace store_test
