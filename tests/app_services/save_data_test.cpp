/*
 * Exercises SaveData's typed loads and saves against a real store in a temporary directory. The
 * fixture points the engine's writable directory there and closes the shared store around each
 * test, so no test goes on with another's open store. Closing it in mid-test stands for a restart:
 * what is read afterwards comes from a reopened store.
 */
#include "app/save_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/save_keys.h"
#include "engine/platform/files.h"
#include "engine/store/key_value_store.h"
#include "tests/engine_widgets/test_support.h"

namespace fs = std::filesystem;

namespace {

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::instance().setWritableDirectory(directory_.string());
    engine::KeyValueStore::closeShared();
  }
  void TearDown() override { engine::KeyValueStore::closeShared(); }
  // As when the game starts again.
  void restart() { engine::KeyValueStore::closeShared(); }

  testsupport::TempDir temporary_{"save_data_test"};
  // Must stay below temporary_, because members are initialised in declaration order and this one
  // reads the other.
  const fs::path directory_ = temporary_.path();
};

TEST_F(SaveDataTest, FreshInstallationReadsZeroEverywhere) {
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), 0);
  EXPECT_EQ(SaveData::loadInt(save_keys::character()), 0);
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptCount(1, 12)), 0);
  EXPECT_EQ(SaveData::loadInt(save_keys::bestScore(-130, 12)), 0);
  EXPECT_EQ(SaveData::loadFloat(save_keys::screenScale()), 0.0f);
  EXPECT_EQ(SaveData::loadString("name"), "");
  EXPECT_FALSE(SaveData::loadBool("flag"));
}

TEST_F(SaveDataTest, SavedValuesOfEveryTypeSurviveARestartInTheWritableDirectory) {
  SaveData::saveInt(save_keys::player(), -130);
  // 0.84375 is 27/32, which a float holds exactly, so the reloaded value can be compared with
  // plain equality.
  SaveData::saveFloat(save_keys::screenScale(), 0.84375f);
  SaveData::saveString("name", "てならい");
  SaveData::saveBool("flag", true);
  restart();
  EXPECT_TRUE(fs::exists(directory_ / engine::KeyValueStore::kFileName));
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), -130);
  EXPECT_EQ(SaveData::loadFloat(save_keys::screenScale()), 0.84375f);
  EXPECT_EQ(SaveData::loadString("name"), "てならい");
  EXPECT_TRUE(SaveData::loadBool("flag"));
}

TEST_F(SaveDataTest, SecondPlayerRecordsLiveUnderMinus130AndNotUnder2) {
  {
    // The braces end the batch before the next save and the restart. The loop stores 61, 62 and
    // 63, hence 63 for attempt 3 below.
    engine::StoreBatch judging;
    for (int attempt = 1; attempt <= 3; ++attempt)
      SaveData::saveInt(save_keys::attemptScore(-130, 12, attempt), 60 + attempt);
    SaveData::saveInt(save_keys::attemptCount(-130, 12), 3);
  }
  SaveData::saveInt(save_keys::attemptCount(1, 12), 1);
  restart();
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptCount(-130, 12)), 3);
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptScore(-130, 12, 3)), 63);
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptCount(1, 12)), 1);
  // This is the key that attemptCount(2, 12) would produce.
  EXPECT_FALSE(engine::KeyValueStore::shared().contains("last2_12"));
}

}  // namespace
