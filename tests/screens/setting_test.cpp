#include "screens/setting.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/screen_fit.h"
#include "chardata/app_data.h"
#include "engine/render/pending_writes.h"
#include "engine/store/key_value_store.h"
#include "engine/text/label.h"
#include "screens/record_reset.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/disk_with_room.h"

namespace {

class SettingTest : public ScreenTest {
 protected:
  // One stroke of one point, as stroke_record encodes it.
  static constexpr const char* kTouches = "aAQEAAAA";

  // The base SetUp must run first, as it points the store at the temporary directory. The title
  // normally stores the screen scale; these tests skip the title, so it is written here.
  void SetUp() override {
    ScreenTest::SetUp();
    launch(640, 960);
    SaveData::saveFloat(save_keys::screenScale(), 1);
  }

  // Stores `attempts` judged attempts of `player` at `character` as the
  // practice page does, with a picture and touches for each; returns every
  // number key written (the touches are texts, under save_keys::strokes).
  std::vector<std::string> seed(int player, int character, int attempts) {
    AppData* data = AppData::create();
    std::vector<std::string> keys;
    auto put = [&](const std::string& key, int value) {
      SaveData::saveInt(key, value);
      keys.push_back(key);
    };
    put(save_keys::attemptCount(player, character), attempts);
    put(save_keys::bestScore(player, character), 90);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
      put(save_keys::attemptScore(player, character, attempt), 60 + attempt);
      const std::string verdict = save_keys::verdict(player, character, attempt);
      SaveData::saveString(verdict, "ok backwards");
      verdictKeys_[player].push_back(verdict);
      for (int stroke = 0; stroke < data->charaLength(character - 1); ++stroke)
        for (int end = 1; end <= 2; ++end) put(save_keys::miss(player, character, stroke, end, attempt), 1);
      for (int point = 0; point < data->addLength(character - 1); ++point)
        put(save_keys::check(player, character, point, attempt), 1);
      SaveData::saveString(save_keys::strokes(player, character, attempt), kTouches);
      data_.write(picture(player, character, attempt), "png");
    }
    return keys;
  }
  static std::string picture(int player, int character, int attempt) {
    return "paper" + std::to_string(player) + "_" + std::to_string(character) + "_" +
           std::to_string(attempt) + ".png";
  }
  // Per player, the stroke verdicts seed() stored, one text per attempt.
  std::map<int, std::vector<std::string>> verdictKeys_;
  bool pictureExists(int player, int character, int attempt) const {
    return std::filesystem::exists(data_.path() / picture(player, character, attempt));
  }
  static std::string question(ModalLayer* dialog) {
    for (engine::Node* child : dialog->children())
      for (engine::Label* label : childrenOf<engine::Label>(child)) return label->string();
    return {};
  }
};

TEST_F(SettingTest, ResettingPlayer2ErasesMinus130AndLeavesEveryOtherKey) {
  const auto second = seed(-130, 12, 3);
  const auto secondKana = seed(-130, 140, 1);
  const auto first = seed(1, 12, 2);
  const auto numberTwo = seed(2, 12, 1);
  SaveData::saveInt(save_keys::player(), -130);
  SaveData::saveInt(save_keys::character(), 12);
  SaveData::saveInt(save_keys::missInProgress(-130, 12, 0, 1), 1);
  std::map<std::string, int> untouched;
  for (const auto* keys : {&first, &numberTwo})
    for (const auto& key : *keys) untouched[key] = SaveData::loadInt(key);

  Setting* settings = show<Setting>(Setting::createScene());
  tap(itemWithTag(settings, 2));
  ModalLayer* dialog = childrenOf<ModalLayer>(settings).front();
  EXPECT_EQ(question(dialog), "Do you want to delete player2 records?");
  tap(itemWithTag(dialog, 199));

  EXPECT_TRUE(childrenOf<ModalLayer>(settings).empty());
  for (const auto* keys : {&second, &secondKana})
    for (const auto& key : *keys) EXPECT_EQ(SaveData::loadInt(key), 0) << key;
  for (const auto& [key, value] : untouched) EXPECT_EQ(SaveData::loadInt(key), value) << key;
  for (const auto& key : verdictKeys_[-130]) EXPECT_EQ(SaveData::loadString(key), "") << key;
  for (int player : {1, 2})
    for (const auto& key : verdictKeys_[player]) EXPECT_EQ(SaveData::loadString(key), "ok backwards") << key;
  for (int attempt = 1; attempt <= 3; ++attempt) EXPECT_FALSE(pictureExists(-130, 12, attempt));
  EXPECT_FALSE(pictureExists(-130, 140, 1));
  EXPECT_TRUE(pictureExists(1, 12, 1) && pictureExists(1, 12, 2) && pictureExists(2, 12, 1));
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), -130);
  EXPECT_EQ(SaveData::loadInt(save_keys::character()), 12);
  EXPECT_EQ(SaveData::loadInt(save_keys::missInProgress(-130, 12, 0, 1)), 1);
  // The next attempt at the character is attempt 1 again.
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptCount(-130, 12)) + 1, 1);
  EXPECT_EQ(settings->lastReset().charactersErased, 2);
  for (int attempt = 1; attempt <= 3; ++attempt)
    EXPECT_EQ(SaveData::loadString(save_keys::strokes(-130, 12, attempt)), "") << attempt;
  EXPECT_EQ(SaveData::loadString(save_keys::strokes(-130, 140, 1)), "");
  EXPECT_EQ(SaveData::loadString(save_keys::strokes(1, 12, 2)), kTouches);
  EXPECT_EQ(SaveData::loadString(save_keys::strokes(2, 12, 1)), kTouches);
  // One verdict text and one touches text per erased attempt.
  EXPECT_EQ(settings->lastReset().keysCleared,
            second.size() + secondKana.size() + 2 * verdictKeys_[-130].size());
  EXPECT_EQ(settings->lastReset().picturesDeleted, 4u);
}

// The rows hang from the visible top on every screen, also where the visible
// area does not start at the design bottom.
TEST_F(SettingTest, RowsHangFromTheVisibleTopOnEveryScreen) {
  for (const auto& [width, height] : {std::pair{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}}) {
    launch(width, height);
    SaveData::saveFloat(save_keys::screenScale(), 1);
    Setting* settings = show<Setting>(Setting::createScene());
    const ScreenFit fit = ScreenFit::current();
    const float top = fit.visibleOrigin.y + fit.visibleSize.height;
    // Positions are rounded down, hence floor and the tolerance of one unit. At 640x960 the top is
    // 480, so the rows stand at 440 and 280.
    EXPECT_NEAR(itemWithTag(settings, 100)->position().y, std::floor(top - 40), 1) << width << "x" << height;
    EXPECT_NEAR(itemWithTag(settings, 2)->position().y, std::floor(top - 200), 1) << width << "x" << height;
    EXPECT_LE(itemWithTag(settings, 100)->boundingBox().maxY(), top) << width << "x" << height;
  }
}

TEST_F(SettingTest, QuestionNamesThePlayerAs1Or2InTheDevicesLanguage) {
  struct Case {
    const char* language;
    int button;
    const char* text;
  };
  // French stands for a language without a text of its own and expects the English question.
  for (const Case& c :
       {Case{"ja", 1, "プレイヤー1の記録を消しますか？"}, Case{"ja", 2, "プレイヤー2の記録を消しますか？"},
        Case{"en", 1, "Do you want to delete player1 records?"},
        Case{"fr", 2, "Do you want to delete player2 records?"}}) {
    setLanguage(c.language);
    Setting* settings = show<Setting>(Setting::createScene());
    tap(itemWithTag(settings, c.button));
    const auto dialogs = childrenOf<ModalLayer>(settings);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(question(dialogs.front()), c.text);
  }
}

// Every row reads in the device's language, and a reset says in a short line
// that it is done, which goes after a few seconds.
TEST_F(SettingTest, RowsFollowTheLanguageAndAResetIsConfirmedBriefly) {
  struct Case {
    const char* language;
    const char* heading;
    const char* done;
  };
  for (const Case& c : {Case{"ja", "基本設定", "プレイヤー2の記録を消しました"},
                        Case{"en", "General", "Player 2's records were deleted."}}) {
    setLanguage(c.language);
    seed(-130, 3, 1);
    Setting* settings = show<Setting>(Setting::createScene());
    auto texts = [&] {
      std::vector<std::string> found;
      for (engine::Label* label : childrenOf<engine::Label>(settings)) found.push_back(label->string());
      return found;
    };
    const auto first = texts();
    EXPECT_NE(std::find(first.begin(), first.end(), c.heading), first.end()) << c.language;
    tap(itemWithTag(settings, 2));
    tap(itemWithTag(childrenOf<ModalLayer>(settings).front(), 199));
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.done), shown.end()) << c.language;
    for (int frame = 0; frame < 4 * 60; ++frame) director().step();
    const auto later = texts();
    EXPECT_EQ(std::find(later.begin(), later.end(), c.done), later.end()) << c.language;
  }
}

TEST_F(SettingTest, APlayerWithNothingStoredWritesAndDeletesNothing) {
  seed(-130, 5, 1);
  data_.write(picture(1, 5, 1), "png");  // a picture left without records
  // Player -130 has records, so the store is not empty; an unchanged size shows that no zeros were
  // written for player 1.
  const std::size_t keys = store().size();
  const RecordReset done = eraseRecords(1);
  EXPECT_EQ(done.charactersErased, 0);
  EXPECT_EQ(done.keysCleared, 0u);
  EXPECT_EQ(store().size(), keys);
  EXPECT_TRUE(pictureExists(1, 5, 1));
}

// A picture the disk had no room for is held to be written later; once its
// records are erased it must not come back when the disk has room again.
TEST_F(SettingTest, APictureHeldForWantOfRoomStaysDeletedAfterAReset) {
  seed(1, 3, 2);
  const std::string held = (data_.path() / picture(1, 3, 2)).string();
  std::filesystem::remove(held);
  {
    testsupport::DiskWithRoomFor full(0);
    engine::PendingWrites::instance().submit(held, [] { return std::vector<std::uint8_t>(500, 7); });
    engine::PendingWrites::waitFor(held);
  }
  ASSERT_FALSE(pictureExists(1, 3, 2));
  EXPECT_TRUE(eraseRecords(1).saved);
  // The last try, with room, that shutdown gives every held write.
  engine::PendingWrites::instance().finishAtExit();
  EXPECT_FALSE(pictureExists(1, 3, 2)) << "a picture of erased records came back";
  EXPECT_FALSE(pictureExists(1, 3, 1));
}

TEST_F(SettingTest, DamagedAttemptCountIsWalkedOnlyAsFarAsTheStoreCanHoldAndLoggedOnce) {
  seed(1, 3, 2);
  // Only two attempts exist behind this count, and character 4 below has a count with no attempts
  // at all.
  SaveData::saveInt(save_keys::attemptCount(1, 3), 1'000'000'000);
  SaveData::saveInt(save_keys::attemptCount(1, 4), 2'000'000'000);
  const std::size_t keys = store().size();
  testsupport::LogCapture log;
  // Walked to the end, these counts would keep the reset busy for hours.
  const RecordReset done = eraseRecords(1);
  EXPECT_EQ(done.damagedCounts, 2);
  // Erased keys stay in the store with the value 0, so the number of keys does not change.
  EXPECT_EQ(store().size(), keys);
  EXPECT_EQ(SaveData::loadInt(save_keys::attemptScore(1, 3, 2)), 0);
  EXPECT_FALSE(pictureExists(1, 3, 1));
  int damaged = 0;
  for (const auto& line : log.lines) damaged += line.find("beyond") != std::string::npos;
  // Two counts are damaged, but the log may mention it only once per reset.
  EXPECT_EQ(damaged, 1);
}

bool saysNotSaved(const Setting* settings) {
  for (const engine::Node* child : settings->children())
    if (const auto* label = dynamic_cast<const engine::Label*>(child);
        label && label->string().find("Could not save") != std::string::npos)
      return true;
  return false;
}

// A full disk: the erasure cannot be saved, so the records would come back at
// the next start; their pictures must still be there then, and the screen says so.
TEST_F(SettingTest, AResetThatCannotBeSavedDeletesNoPictureAndSaysSo) {
  // The screen reads its pictures on threads a forked child would not have.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  seed(1, 3, 2);
  const std::string journal = store().path() + "-wal";
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = std::filesystem::file_size(journal);
        setrlimit(RLIMIT_FSIZE, &limited);
        Setting* settings = show<Setting>(Setting::createScene());
        tap(itemWithTag(settings, 1));
        settings->result();
        const bool kept = pictureExists(1, 3, 1) && pictureExists(1, 3, 2);
        const bool told = !settings->lastReset().saved && saysNotSaved(settings);
        std::_Exit(kept ? (told ? 0 : 4) : 3);
      },
      ::testing::ExitedWithCode(0), "");
  // Once the disk has room again the same reset deletes them.
  Setting* settings = show<Setting>(Setting::createScene());
  tap(itemWithTag(settings, 1));
  settings->result();
  EXPECT_TRUE(settings->lastReset().saved);
  EXPECT_FALSE(saysNotSaved(settings));
  EXPECT_FALSE(pictureExists(1, 3, 1));
}

// The keys of a reset land in one transaction: a process killed at any moment
// of it leaves the player's records whole or erased, never half.
TEST_F(SettingTest, ResetKilledAtAnyMomentLeavesTheRecordsWholeOrErased) {
  // The fixed seed repeats the same delays on each run, though where in the reset the kill lands
  // still depends on the machine.
  std::mt19937 random(13);
  std::uniform_int_distribution<int> delayMicroseconds(0, 120000);
  int whole = 0, erased = 0;
  for (int round = 0; round < 8; ++round) {
    std::vector<std::string> keys;
    {
      // One batch spans the writes of all 60 characters. The block ends it before the store is
      // closed below.
      engine::StoreBatch batch;
      for (int character = 1; character <= 60; ++character) {
        const auto written = seed(1, character, 8);
        keys.insert(keys.end(), written.begin(), written.end());
      }
    }
    // Closed before the fork so that parent and child do not share an open store; each opens its
    // own when it next needs one.
    engine::KeyValueStore::closeShared();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      eraseRecords(1);
      // _exit leaves without running destructors or exit handlers, and keeps the child from
      // carrying on with the parent's tests.
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    // The child may have finished already. It has not been waited for yet, so its process id is
    // still its own and the signal does no harm.
    kill(child, SIGKILL);
    // The store may only be read once the child is gone, and waitpid makes sure of that.
    waitpid(child, nullptr, 0);
    std::size_t kept = 0;
    for (const auto& key : keys) kept += SaveData::loadInt(key) != 0;
    ASSERT_TRUE(kept == 0 || kept == keys.size()) << kept << " of " << keys.size() << ", round " << round;
    (kept == 0 ? erased : whole) += 1;
  }
  // The split depends on timing, so it is recorded for the reader and not asserted.
  RecordProperty("whole", whole);
  RecordProperty("erased", erased);
}

TEST_F(SettingTest, BackKeyClosesTheQuestionFirstThenLeavesForTheTitle) {
  Setting* settings = show<Setting>(Setting::createScene());
  tap(itemWithTag(settings, 1));
  ASSERT_EQ(childrenOf<ModalLayer>(settings).size(), 1u);
  director().keyReleased(engine::Key::Back);
  EXPECT_TRUE(childrenOf<ModalLayer>(settings).empty());
  EXPECT_FALSE(director().isTransitioning());
  // Drops the calls made so far, so that the check below sees only the second Back.
  host_.banner.clear();
  director().keyReleased(engine::Key::Back);
  EXPECT_TRUE(director().isTransitioning());
  // The back button's banner, then the new title's own.
  EXPECT_EQ(host_.banner, (std::vector<bool>{true, true}));
}

// Driven by the table, not by a list of its own: a key added to the table as
// part of a player's records that the reset does not erase fails here.
TEST_F(SettingTest, TheResetErasesEveryKeyTheTableCountsAmongAPlayersRecords) {
  constexpr int kCharacter = 8;  // く: one stroke and one check point, so every pattern has a key
  for (const int player : {kFirstPlayer, kSecondPlayer}) {
    const auto argumentFor = [player](save_keys::Argument argument) {
      switch (argument) {
        case save_keys::Argument::Player:
          return player;
        case save_keys::Argument::Character:
          return kCharacter;
        case save_keys::Argument::Attempt:
        case save_keys::Argument::End:
          return 1;
        case save_keys::Argument::Stroke:
        case save_keys::Argument::CheckPoint:
          return 0;
      }
      return 0;
    };
    std::vector<std::string> records;
    for (const save_keys::KeyPattern& pattern : save_keys::kPatterns) {
      if (pattern.scope != save_keys::Scope::PlayerRecord) continue;
      std::vector<int> arguments;
      for (std::size_t k = 0; k < pattern.argumentCount; ++k)
        arguments.push_back(argumentFor(pattern.arguments[k]));
      records.push_back(save_keys::format(pattern.key, arguments));
      // The count is what the reset walks by: one attempt.
      SaveData::saveInt(records.back(), pattern.key == save_keys::Key::AttemptCount ? 1 : 7);
    }
    ASSERT_FALSE(records.empty());
    eraseRecords(player);
    for (const std::string& key : records) EXPECT_EQ(SaveData::loadInt(key), 0) << key;
  }
}

}  // namespace
