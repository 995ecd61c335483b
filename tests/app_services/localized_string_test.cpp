/*
 * Tests the strings-file parser on text in memory, then the lookup that finds a language folder,
 * loads its table and answers keys from it. The lookup keeps one loaded table for the whole
 * process, and the file layer is a single shared object as well. The fixture therefore gives each
 * test its own asset root and drops the table before and after. Within a test, a change of file or
 * device language shows only once the table is forgotten, unless no entry had been loaded yet.
 */
#include "app/localized_string.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::string>;

// One input text with the whole table it must give; comparing whole tables also catches entries
// that should have been dropped.
struct ParseCase {
  const char* name;
  std::string text;
  Table expected;
};

// An entry is trimmed of blanks and quotes first, then split at '=', and needs two parts to count.
// So a = " " shrinks to "a =", which has one part and is dropped, while a = = b keeps its middle
// part, trimmed to an empty text. Trimming takes whole runs at both ends, which is why "it's
// "fine"" loses both closing quotes but keeps the inner one.
TEST(StringsFileTest, ParsingFollowsTheFileRules) {
  const std::vector<ParseCase> cases = {
      {"quoted entry", "\"language\" = \"ja\";", {{"language", "ja"}}},
      {"bare entry", "language = ja;", {{"language", "ja"}}},
      {"single quotes and every blank", "\t\v'language'\r\n=\n' ja ' ;", {{"language", "ja"}}},
      {"three parts keep the second", "a = b = c;", {{"a", "b"}}},
      {"entry without equals is dropped", "language ja;", {}},
      {"first occurrence wins", "k = first; k = second;", {{"k", "first"}}},
      {"text after the last separator counts", "a = 1; b = 2", {{"a", "1"}, {"b", "2"}}},
      {"separators in a row are skipped", ";;a==1;;", {{"a", "1"}}},
      {"blank value goes with the entry's trim", "a = \" \";", {}},
      {"blank key goes with the entry's trim", "' ' = x;", {}},
      {"leading equals leaves one part", "= x;", {}},
      {"blank part between separators is an empty text", "a = = b;", {{"a", ""}}},
      {"entry trimmed before its parts", " = x;", {}},
      {"trailing equals leaves one part", "a =;", {}},
      {"quotes inside a text stay", "say = \"it's \"fine\"\";", {{"say", "it's \"fine"}}},
      {"no comment syntax", "/* note */ a = 1;", {{"/* note */ a", "1"}}},
      {"no escapes", "a = x\\;y = 2;", {{"a", "x\\"}, {"y", "2"}}},
      {"multi-byte text", "\"language\" = \"日本語\";", {{"language", "日本語"}}},
      {"empty file", "", {}},
      {"blanks only", " \n\t ", {}},
  };
  for (const auto& [name, text, expected] : cases) EXPECT_EQ(localized_text::parse(text), expected) << name;
}

// Every character of the second argument is a separator by itself. Empty pieces are dropped before
// trimming, blank ones after it are kept: "a;;b" gives two texts, but "a; ;b" gives three with an
// empty one in the middle.
TEST(StringsFileTest, SplitAndTrim) {
  const std::string blanks = localized_text::kTrimmed;
  EXPECT_EQ(split("a;b", ";"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split(";a;;b;", ";"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split("a; ;b", ";"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split("a=b;c", ";="), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(split("", ";"), std::vector<std::string>{});
  EXPECT_EQ(split("no separator", ";"), std::vector<std::string>{"no separator"});
  EXPECT_EQ(trim("  \"x y\"\n", blanks), "x y");
  EXPECT_EQ(trim("\"'\" \t", blanks), "");
  EXPECT_EQ(trim("", blanks), "");
  EXPECT_EQ(trim("abc", ""), "abc");
  EXPECT_EQ(trim("xxaxx", "x"), "a");
}

// Binary bytes are text like any other to the parser: nothing crashes and the
// bytes between separators become entries.
TEST(StringsFileTest, BinaryInputParsesWithoutFault) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. Among 65536
  // bytes each separator turns up about 256 times, enough for some entries to form.
  std::mt19937 random(7);
  std::string bytes(1 << 16, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  const Table table = localized_text::parse(bytes);
  for (const auto& [key, value] : table) {
    EXPECT_EQ(key.find(';'), std::string::npos);
    EXPECT_EQ(value.find('='), std::string::npos);
  }
  EXPECT_FALSE(table.empty());
}

// Gives each test an empty asset tree on disk and a lookup with nothing loaded.
class LocalizedStringTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep parallel runs out of each other's folders, and the
  // removal clears what a broken run with the same name left behind. The table is forgotten last,
  // so the first lookup reads from the new root.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("localized_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    files_.setAssetRoot(root_.string());
    files_.clearSearchPaths();
    files_.addSearchPath("images");
    localized_text::forgetLoadedTable();
  }
  // The device language and search paths live in the shared file object, so they are put back for
  // whichever test runs next.
  void TearDown() override {
    localized_text::forgetLoadedTable();
    files_.setDeviceLanguage("");
    files_.clearSearchPaths();
    fs::remove_all(root_);
  }
  // Replaces any earlier file in that folder. Binary mode writes the bytes as given, which the
  // size and random-byte tests rely on.
  void writeStrings(const std::string& folder, const std::string& text) {
    fs::create_directories(root_ / folder);
    std::ofstream(root_ / folder / "Localizable.strings", std::ios::binary) << text;
  }

  fs::path root_;
  engine::Files& files_ = engine::Files::instance();
};

// Devices set to fr or zh have no folder here and get the English one. Going back to ja at the end
// shows that the English table does not linger, and the search paths must come out as they went
// in, because picking a language folder may not add to them.
TEST_F(LocalizedStringTest, LanguageFolderFollowsTheDevice) {
  writeStrings("ja.lproj", "\"language\" = \"ja\";");
  writeStrings("en.lproj", "\"language\" = \"en\";");
  const std::vector<std::pair<std::string, std::string>> devices = {
      {"ja", "ja"}, {"en", "en"}, {"fr", "en"}, {"zh", "en"}};
  // One after another in one process, as a change of the device language would.
  for (const auto& [device, language] : devices) {
    files_.setDeviceLanguage(device);
    localized_text::forgetLoadedTable();
    EXPECT_STREQ(LocalizedString("language"), language.c_str()) << device;
  }
  files_.setDeviceLanguage("ja");
  localized_text::forgetLoadedTable();
  EXPECT_STREQ(LocalizedString("language"), "ja") << "back to Japanese";
  EXPECT_EQ(files_.searchPaths(), (std::vector<std::string>{"images/"})) << "the search paths changed";
}

// There is no ja.lproj directly under the root here, so the text can only come through the
// "images" search path.
TEST_F(LocalizedStringTest, FolderIsFoundUnderASearchPathToo) {
  files_.setDeviceLanguage("ja");
  writeStrings("images/ja.lproj", "a = 1;");
  EXPECT_STREQ(LocalizedString("a"), "1");
}

// A table without entries does not count as loaded: after the empty file, the filled one is picked
// up with no call to forgetLoadedTable(). From the first entry on, the table stays.
TEST_F(LocalizedStringTest, MissingFileAnswersTheFallbackAndEveryCallTriesAgain) {
  files_.setDeviceLanguage("en");
  EXPECT_STREQ(LocalizedString("language", "none"), "none");
  EXPECT_EQ(LocalizedString("language"), nullptr);
  writeStrings("en.lproj", "");
  EXPECT_STREQ(LocalizedString("language", "none"), "none");
  writeStrings("en.lproj", "language = en;");
  EXPECT_STREQ(LocalizedString("language", "none"), "en");
  // Loaded once: later changes to the file are not seen until the next start.
  writeStrings("en.lproj", "language = changed;");
  EXPECT_STREQ(LocalizedString("language", "none"), "en");
}

// The fallback checks compare addresses, not texts: the caller's own pointer comes back, and a
// null one when no fallback is given.
TEST_F(LocalizedStringTest, AbsentKeyAnswersTheFallbackAndNullIsAnsweredSafely) {
  files_.setDeviceLanguage("en");
  writeStrings("en.lproj", "language = en; close = Close;");
  const char fallback[] = "fallback";
  EXPECT_EQ(LocalizedString("missing", fallback), fallback);
  EXPECT_EQ(LocalizedString("missing"), nullptr);
  EXPECT_EQ(LocalizedString(nullptr, fallback), fallback);
  EXPECT_EQ(LocalizedString(nullptr), nullptr);
  EXPECT_STREQ(LocalizedString("close"), "Close");
}

// Callers may hold on to a returned pointer, so replacing the table must not free or overwrite
// texts already handed out.
TEST_F(LocalizedStringTest, ReturnedTextStaysValidAfterTheTableIsReplaced) {
  files_.setDeviceLanguage("en");
  writeStrings("en.lproj", "language = en;");
  const char* language = LocalizedString("language");
  localized_text::forgetLoadedTable();
  writeStrings("en.lproj", "language = other;");
  EXPECT_STREQ(LocalizedString("language"), "other");
  EXPECT_STREQ(language, "en");
}

// The file starts with a valid entry and passes the cap by that entry's 14 bytes, so the fallback
// can only come from the size check. The refusal is not final: once a small file takes its place,
// the next call reads it.
TEST_F(LocalizedStringTest, FileAboveTheSizeCapIsRefusedQuicklyAndLoggedOnce) {
  files_.setDeviceLanguage("en");
  writeStrings("en.lproj", "language = en;" + std::string(localized_text::kMaximumFileSize, ' '));
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  // A failed load is tried again on each call, so without a guard a hundred lookups would log a
  // hundred lines.
  for (int call = 0; call < 100; ++call) EXPECT_STREQ(LocalizedString("language", "fallback"), "fallback");
  // The sink holds a reference to the local list and must be gone before the list is.
  engine::setLogSink({});
  EXPECT_EQ(lines.size(), 1u);
  writeStrings("en.lproj", "language = en;");
  EXPECT_STREQ(LocalizedString("language", "fallback"), "en");
}

// The bytes run from 0 to 199, which still includes both separators, so entries can form, but none
// is named "language" and the fallback answers.
TEST_F(LocalizedStringTest, BinaryFileGivesNoCrashAndNoLanguage) {
  files_.setDeviceLanguage("en");
  std::string bytes(100000, '\0');
  std::mt19937 random(11);
  for (char& byte : bytes) byte = static_cast<char>(random() % 200);
  writeStrings("en.lproj", bytes);
  EXPECT_STREQ(LocalizedString("language", "fallback"), "fallback");
}

// Reads the real assets in place of the temporary root. The null check has to stop the test, since
// strstr() may not be given a null pointer.
TEST_F(LocalizedStringTest, ShippedFilesNameTheirLanguage) {
  files_.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
  for (const auto& [device, expected] :
       std::vector<std::pair<std::string, std::string>>{{"ja", "ja"}, {"en", "en"}}) {
    files_.setDeviceLanguage(device);
    localized_text::forgetLoadedTable();
    const char* language = LocalizedString("language");
    ASSERT_NE(language, nullptr) << device;
    EXPECT_EQ(language, expected);
    // The store notice picks its Japanese text by searching for "ja" anywhere in this value, so
    // the English value must not contain it.
    EXPECT_EQ(std::strstr(language, "ja") != nullptr, device == "ja");
  }
}

}  // namespace
