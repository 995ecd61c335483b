/*
 * Checks the file layer against real directories and files on disk: name lookup, the writable
 * directory and its stale temporaries, directory locks and the language setting. The fixture
 * builds a small asset tree and points the shared Files instance at it before a test, then deletes
 * the tree afterwards. That instance outlives a test, so the asset root and search paths are set
 * anew each time, while tests about the writable directory or language set those themselves.
 * Expected results depend on which names the tree holds twice and which it lacks.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/directory_lock.h"
#include "engine/platform/temporary_files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's trees.
    root_ = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "images");
    fs::create_directories(root_ / "data");
    write("images/a.txt", "from images");
    write("data/a.txt", "from data");
    write("data/b.txt", "only data");
    write("c.txt", "at root");
    write("images/c.txt", "shadowed");
    files_.setAssetRoot(root_.string());
    // Paths added by an earlier test are still in the shared instance; without clearing, they
    // would come ahead of these two and change the lookup order.
    files_.clearSearchPaths();
    files_.addSearchPath("images");
    files_.addSearchPath("data");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next step. It creates no folders, so the parent must exist.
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

// A particle description may name any texture: a name that climbs out of the
// asset folders must not reach the file it names.
TEST_F(FilesTest, NamesThatLeaveTheAssetFoldersAreNotLookedUp) {
  fs::create_directories(root_ / "outside");
  write("outside/secret.txt", "not an asset");
  // With the root narrowed to images, c.txt and outside/ are real files one level above it, so a
  // lookup that followed ".." would find something.
  files_.setAssetRoot((root_ / "images").string());
  EXPECT_EQ(files_.readText("a.txt"), "from images");
  for (const char* name : {"../outside/secret.txt", "../../../../../../../../etc/passwd", "data/../../c.txt",
                           "images/../../outside/secret.txt"})
    EXPECT_EQ(files_.fullPath(name), "") << name;
  files_.setAssetRoot(root_.string());
}

TEST_F(FilesTest, DuplicateSearchPathIsIgnored) {
  // The trailing slash must not make this a new entry: the count stays at the two from SetUp.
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

// A process that has ended, so its temporaries are stale.
pid_t endedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test process.
  // The parent then reaps it, since an unreaped child would still hold its pid.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FilesTest, StaleTemporariesGoWhenTheWritableDirectoryIsFirstUsed) {
  const fs::path data = root_ / "user";
  fs::create_directories(data);
  const std::string dead = std::to_string(endedProcess());
  const std::string mine = std::to_string(::getpid());
  // Just the first two names are stale: leading dot, ".part-", a dead pid, then a number that ends
  // the name.
  for (const std::string& name :
       std::vector<std::string>{".paper1_2_3.png.part-" + dead + "-0", ".paper1_2_4.png.part-" + dead + "-17",
                                ".paper1_2_3.png.part-" + mine + "-0", ".paper.png.part-1-0",
                                "paper1_2_3.png", ".x.part-" + dead + "-0.png", "y.part-" + dead + "-0"})
    std::ofstream(data / name) << "x";
  files_.setWritableDirectory(data.string());
  files_.writableDirectory();
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(data)) left.insert(entry.path().filename().string());
  // Ours and still being written, pid 1 alive, or not our naming: kept.
  EXPECT_EQ(left,
            (std::set<std::string>{".paper1_2_3.png.part-" + mine + "-0", ".paper.png.part-1-0",
                                   "paper1_2_3.png", ".x.part-" + dead + "-0.png", "y.part-" + dead + "-0"}));
}

TEST_F(FilesTest, TemporaryNamesAreHiddenBesideTheirTarget) {
  const std::string name = engine::temporaryNameFor((root_ / "paper.png").string());
  EXPECT_EQ(fs::path(name).parent_path(), root_);
  // rfind with position 0 can match at the very start alone, making this a prefix test; the number
  // after the pid is left open because it differs between calls.
  EXPECT_EQ(
      fs::path(name).filename().string().rfind(".paper.png.part-" + std::to_string(::getpid()) + "-", 0), 0u);
  EXPECT_NE(name, engine::temporaryNameFor((root_ / "paper.png").string()));
}

TEST_F(FilesTest, DataDirectoryStateIsTold) {
  std::string why;
  files_.setWritableDirectory((root_ / "new" / "dir").string());
  EXPECT_EQ(files_.checkWritableDirectory(why), engine::Files::DirectoryState::Writable);
  files_.setWritableDirectory((root_ / "c.txt").string());
  EXPECT_EQ(files_.checkWritableDirectory(why), engine::Files::DirectoryState::Unusable);
  EXPECT_EQ(why, "not a directory");
  files_.setWritableDirectory((root_ / "c.txt" / "below").string());
  EXPECT_EQ(files_.checkWritableDirectory(why), engine::Files::DirectoryState::Unusable);
  // The kernel provides /proc, and no directory can be made there even by root, so this case holds
  // whoever runs the tests.
  files_.setWritableDirectory("/proc/self/tenarai");
  EXPECT_EQ(files_.checkWritableDirectory(why), engine::Files::DirectoryState::Unusable);
}

TEST_F(FilesTest, OneHolderOfADirectoryLockAtATime) {
  std::string why;
  {
    // Both locks belong to one process, so Busy must also hold between two objects, not just
    // between processes. Leaving the block destroys them, which frees the directory for the next
    // lock.
    engine::DirectoryLock first, second;
    EXPECT_EQ(first.acquire(root_.string(), why), engine::DirectoryLock::Result::Held);
    EXPECT_EQ(second.acquire(root_.string(), why), engine::DirectoryLock::Result::Busy);
  }
  engine::DirectoryLock afterwards;
  EXPECT_EQ(afterwards.acquire(root_.string(), why), engine::DirectoryLock::Result::Held);
  engine::DirectoryLock nowhere;
  EXPECT_EQ(nowhere.acquire((root_ / "missing").string(), why), engine::DirectoryLock::Result::Unavailable);
}

TEST_F(FilesTest, LanguageOverrideWinsOverLocale) {
  files_.setDeviceLanguage("ja");
  EXPECT_EQ(files_.deviceLanguage(), "ja");
  files_.setDeviceLanguage("");
  // LC_ALL outranks the other locale variables, so the machine's own settings don't matter; of
  // "fr_FR.UTF-8" the language part "fr" remains.
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(files_.deviceLanguage(), "fr");
  unsetenv("LC_ALL");
}

}  // namespace
