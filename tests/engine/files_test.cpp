#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "images");
    fs::create_directories(root_ / "data");
    write("images/a.txt", "from images");
    write("data/a.txt", "from data");
    write("data/b.txt", "only data");
    write("c.txt", "at root");
    write("images/c.txt", "shadowed");
    files_.setAssetRoot(root_.string());
    files_.clearSearchPaths();
    files_.addSearchPath("images");
    files_.addSearchPath("data");
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

  fs::path root_;
  engine::Files& files_ = engine::Files::instance();
};

TEST_F(FilesTest, NamesResolveAtRootFirstThenSearchPathsInOrder) {
  EXPECT_EQ(files_.readText("c.txt"), "at root");
  EXPECT_EQ(files_.readText("a.txt"), "from images");
  EXPECT_EQ(files_.readText("b.txt"), "only data");
  EXPECT_EQ(files_.fullPath("missing.txt"), "");
  EXPECT_EQ(files_.readText("missing.txt"), "");
}

TEST_F(FilesTest, DuplicateSearchPathIsIgnored) {
  files_.addSearchPath("images/");
  EXPECT_EQ(files_.searchPaths().size(), 2u);
}

TEST_F(FilesTest, WritableDirectoryIsCreatedAndFilesCanBeRemoved) {
  files_.setWritableDirectory((root_ / "user" / "data").string());
  const std::string directory = files_.writableDirectory();
  EXPECT_EQ(directory.back(), '/');
  EXPECT_TRUE(fs::is_directory(directory));
  std::ofstream(directory + "x.png") << "x";
  EXPECT_TRUE(engine::Files::exists(directory + "x.png"));
  EXPECT_TRUE(engine::Files::remove(directory + "x.png"));
  EXPECT_FALSE(engine::Files::exists(directory + "x.png"));
}

TEST_F(FilesTest, LanguageOverrideWinsOverLocale) {
  files_.setDeviceLanguage("ja");
  EXPECT_EQ(files_.deviceLanguage(), "ja");
  files_.setDeviceLanguage("");
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(files_.deviceLanguage(), "fr");
  unsetenv("LC_ALL");
}

}  // namespace
