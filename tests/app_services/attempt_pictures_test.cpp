#include "app/attempt_pictures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/stored_value_check.h"
#include "engine/store/key_value_store.h"

namespace fs = std::filesystem;

namespace {

using engine::KeyValueStore;

class AttemptPicturesTest : public ::testing::Test {
 protected:
  AttemptPicturesTest()
      : directory_(fs::temp_directory_path() /
                   ("attempt_pictures_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  ~AttemptPicturesTest() override { fs::remove_all(directory_); }

  std::string folder() const { return directory_.string() + "/"; }
  std::string storePath() const { return folder() + KeyValueStore::kFileName; }
  void picture(const std::string& name, const std::string& bytes = "png") const {
    std::ofstream(directory_ / name) << bytes;
  }
  bool has(const std::string& name) const { return fs::exists(directory_ / name); }
  // Pictures found in folders beside the store, by name.
  int keptAside(const std::string& name) const {
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(directory_))
      found += entry.path().filename() == name && entry.path().parent_path() != directory_;
    return found;
  }

  fs::path directory_;
};

// A reset erased the records of attempts 1..3, or a kill kept attempt 3's
// records from landing after its picture: what no stored attempt points at goes.
TEST_F(AttemptPicturesTest, PicturesBeyondTheStoredCountAreRemovedAndTheOthersKept) {
  {
    KeyValueStore store(storePath());
    store.setInteger("last1_12", 2);
    store.setInteger("score1_12_1", 50);
    store.setInteger("score1_12_2", 60);
    store.setInteger("last-130_12", 0);
  }
  for (const char* name : {"paper1_12_1.png", "paper1_12_2.png", "paper1_12_3.png", "paper-130_12_1.png",
                           "paper1_12_0.png", "paper1_012_1.png", "notes.png"})
    picture(name);
  KeyValueStore store(storePath(), isSoundStoredValue);
  const PictureTidy done = tidyAttemptPictures(store, folder());
  EXPECT_EQ(done.removed, 3);
  EXPECT_EQ(done.setAside, 0);
  EXPECT_TRUE(has("paper1_12_1.png"));
  EXPECT_TRUE(has("paper1_12_2.png"));
  EXPECT_FALSE(has("paper1_12_3.png"));
  EXPECT_FALSE(has("paper-130_12_1.png"));
  EXPECT_FALSE(has("paper1_12_0.png"));
  // Names the game never makes are not its pictures.
  EXPECT_TRUE(has("paper1_012_1.png"));
  EXPECT_TRUE(has("notes.png"));
}

// A damaged store is set aside and a fresh one numbers attempts from 1: the
// old pictures go with the old store instead of being written over.
TEST_F(AttemptPicturesTest, PicturesOfADamagedStoreAreSetAsideWithIt) {
  std::ofstream(storePath()) << std::string(5000, '\x7f');
  picture("paper1_12_1.png", "old ink");
  KeyValueStore store(storePath(), isSoundStoredValue);
  ASSERT_FALSE(store.setAsideAs().empty());
  const PictureTidy done = tidyAttemptPictures(store, folder());
  EXPECT_EQ(done.setAside, 1);
  EXPECT_FALSE(has("paper1_12_1.png"));
  EXPECT_EQ(done.asideIn, store.setAsideAs() + "-pictures");
  std::ifstream kept(done.asideIn + "/paper1_12_1.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old ink");
}

// A count that cannot be read (or that no play could store) while the
// attempt's score is there: the picture is kept, out of the way of attempt 1.
TEST_F(AttemptPicturesTest, PicturesOfAnUnreadableCountAreSetAsideAndThoseOfNoRecordRemoved) {
  {
    KeyValueStore store(storePath());
    store.setText("last1_12", "three");
    store.setInteger("score1_12_1", 40);
    store.setInteger("last1_13", 2147483647);
    store.setInteger("score1_13_1", 40);
  }
  picture("paper1_12_1.png");
  picture("paper1_12_2.png");
  picture("paper1_13_1.png");
  picture("paper1_14_1.png");
  KeyValueStore store(storePath(), isSoundStoredValue);
  const PictureTidy done = tidyAttemptPictures(store, folder());
  EXPECT_EQ(done.setAside, 2);
  EXPECT_EQ(done.removed, 2);
  EXPECT_EQ(keptAside("paper1_12_1.png"), 1);
  EXPECT_EQ(keptAside("paper1_13_1.png"), 1);
  EXPECT_FALSE(has("paper1_12_2.png"));
  EXPECT_FALSE(has("paper1_14_1.png"));
}

// A link at a picture's name is never followed, nor is what it points at deleted.
TEST_F(AttemptPicturesTest, ALinkAtAPicturesNameIsSetAsideAndItsTargetLeftAlone) {
  { KeyValueStore(storePath()).setInteger("last1_12", 1); }
  const fs::path target = directory_ / "elsewhere.txt";
  std::ofstream(target) << "not ours";
  fs::create_symlink(target, directory_ / "paper1_12_1.png");
  KeyValueStore store(storePath(), isSoundStoredValue);
  const PictureTidy done = tidyAttemptPictures(store, folder());
  EXPECT_EQ(done.setAside, 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status(directory_ / "paper1_12_1.png")));
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not ours");
}

// Records that live only in memory are not the ones the next start sees.
TEST_F(AttemptPicturesTest, NothingIsTouchedWhenTheStoreCannotBeWritten) {
  picture("paper1_12_1.png");
  KeyValueStore memoryOnly;
  const PictureTidy done = tidyAttemptPictures(memoryOnly, folder());
  EXPECT_EQ(done.removed + done.setAside, 0);
  EXPECT_TRUE(has("paper1_12_1.png"));
}

}  // namespace
