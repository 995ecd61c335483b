// The game binary played headless over a data directory, killed where its
// records are most at risk, and its records checked as the next start sees them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/attempt_pictures.h"
#include "app/save_keys.h"
#include "app/stored_value_check.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/store/key_value_store.h"
#include "screens/record_reset.h"
#include "tests/chardata/character_files.h"
#include "tests/store/store_test_support.h"
#include "tests/support/classic_phone_script.h"

namespace fs = std::filesystem;
namespace keys = save_keys;

namespace {

constexpr int kPlayer = 1;
constexpr int kCharacter = 1;  // あ: three strokes, two extra points

using testsupport::pixelOf;
using testsupport::skipModel;

// One attempt along the centre lines, judged, then the retry button.
std::string attempt() {
  std::ostringstream script;
  for (const chardata_test::Line& line : chardata_test::centreLines().at(kCharacter)) {
    script << "down " << pixelOf(line.front().x, line.front().y) << '\n';
    for (size_t k = 1; k < line.size(); k += 2) script << "move " << pixelOf(line[k].x, line[k].y) << '\n';
    script << "up " << pixelOf(line.back().x, line.back().y) << '\n';
  }
  script << "wait 1.5\ndown 80 800\nup 80 800\nwait 1.6\n";
  return script.str();
}

// From the splash: the first player's menu, あ, three attempts, back to the
// menu and the title, the first player's records erased; again and again.
std::string walkScript() {
  std::ostringstream script;
  script << "wait 6\n";
  // Sixty walks stay within the headless script size limit and outlast every kill time.
  for (int walk = 0; walk < 60; ++walk) {
    script << "down 100 773\nup 100 773\nwait 1.5\n";  // the first player
    script << "down 590 190\nup 590 190\nwait 2.5\n";  // あ on the menu
    script << skipModel();
    for (int k = 0; k < 3; ++k) script << attempt();
    script << "key back\nwait 1\nkey back\nwait 1\n";                  // menu, title
    script << "down 140 660\nup 140 660\nwait 1\n";                    // settings
    script << "down 200 300\nup 200 300\nwait 1\n";                    // reset the first player
    script << "down 180 575\nup 180 575\nwait 1\nkey back\nwait 1\n";  // yes, back to the title
  }
  return script.str();
}

std::string practiceScript(int attempts) {
  std::string script = "wait 1.4\n" + skipModel();
  for (int k = 0; k < attempts; ++k) script += attempt();
  return script;
}

class GameRecordsTest : public ::testing::Test {
 protected:
  GameRecordsTest() : folder_(fs::temp_directory_path() / ("game_records_" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(data());
  }
  ~GameRecordsTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path data() const { return folder_ / "data"; }
  std::string storePath() const { return (data() / engine::KeyValueStore::kFileName).string(); }
  std::string picture(int attempt) const {
    return (data() / ("paper1_1_" + std::to_string(attempt) + ".png")).string();
  }

  // The game under test; TENARAI_GAME_BINARY names another build to compare with.
  static const char* binary() {
    const char* other = std::getenv("TENARAI_GAME_BINARY");
    return other && *other ? other : TENARAI_BINARY;
  }

  // Starts the game on `script`; `stopAt` names a point where it stops itself.
  pid_t start(const std::string& script, bool practice, const char* stopAt = nullptr) const {
    const std::string scriptPath = (folder_ / "play.txt").string();
    std::ofstream(scriptPath) << script;
    const pid_t child = fork();
    if (child != 0) return child;
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (stopAt) setenv("TENARAI_STOP_AT", stopAt, 1);
    const std::string out = (folder_ / "shots").string(), directory = data().string();
    if (practice)
      execl(binary(), binary(), "--headless", "--script", scriptPath.c_str(), "--out", out.c_str(),
            "--screen", "640x960", "--data", directory.c_str(), "--open-practice", "1",
            static_cast<char*>(nullptr));
    else
      execl(binary(), binary(), "--headless", "--script", scriptPath.c_str(), "--out", out.c_str(),
            "--screen", "640x960", "--data", directory.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // The exit status, or -1 after killing a game still running at the deadline.
  static int finish(pid_t child, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The records as the next start sees them, after it has squared the
  // pictures with them: every attempt 1..last has a whole picture, and no
  // picture is left of an attempt beyond it. Returns the stored count;
  // `tidied`, when given, counts the pictures the start removed.
  int expectRecordsWhole(const std::string& where, int* tidied = nullptr) const {
    // Killed before the game had made its store: there is nothing yet to keep.
    if (!fs::exists(storePath())) return 0;
    EXPECT_EQ(store_test::integrityCheck(storePath()), "ok") << where;
    engine::KeyValueStore store(storePath(), isSoundStoredValue);
    EXPECT_TRUE(store.isWritable()) << where;
    const PictureTidy tidy = tidyAttemptPictures(store, data().string() + "/");
    if (tidied) *tidied += tidy.removed;
    const int last = store.getInteger(keys::attemptCount(kPlayer, kCharacter));
    for (int k = 1; k <= last; ++k)
      EXPECT_FALSE(engine::decodeImageFile(picture(k)).empty())
          << where << ": attempt " << k << " has no picture";
    for (const auto& entry : fs::directory_iterator(data())) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find("damaged"), std::string::npos) << where << ": the store was damaged";
      int player = 0, character = 0, number = 0;
      if (std::sscanf(name.c_str(), "paper%d_%d_%d.png", &player, &character, &number) != 3) continue;
      EXPECT_TRUE(player == kPlayer && character == kCharacter && number >= 1 && number <= last)
          << where << ": " << name << " is left of no stored attempt (" << last << " stored)";
    }
    return last;
  }

  fs::path folder_;
};

// The game stops itself the moment an attempt's picture is on disk and its
// records are not yet committed, and is killed there: the attempt is not
// stored, its picture is whole, and the stored attempts keep theirs.
TEST_F(GameRecordsTest, KilledBetweenAPictureAndItsRecordsEveryStoredAttemptKeepsItsPicture) {
  int last = 0;
  for (int round = 0; round < 4; ++round) {
    const pid_t child = start(practiceScript(3), true, "records-after-picture");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "round " << round
                                    << ": the game never stopped between picture and records";
    EXPECT_FALSE(engine::decodeImageFile(picture(last + 1)).empty()) << "round " << round;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    EXPECT_EQ(expectRecordsWhole("round " + std::to_string(round)), last) << "the killed attempt was stored";
    // Once without a stop, so that the next round starts further on.
    ASSERT_EQ(finish(start(practiceScript(1), true), std::chrono::seconds(120)), 0);
    last = expectRecordsWhole("after round " + std::to_string(round));
    EXPECT_EQ(last, round + 1);
  }
}

// A reset killed after its erasure is on disk and before it deleted the
// pictures: the next start removes them, and the new attempt 1 shows new ink.
TEST_F(GameRecordsTest, AResetKilledBeforeItsPicturesWentLeavesNoneOfThemAndANewFirstAttempt) {
  ASSERT_EQ(finish(start(practiceScript(3), true), std::chrono::seconds(120)), 0);
  ASSERT_EQ(expectRecordsWhole("before the reset"), 3);
  std::ofstream(picture(1), std::ios::trunc) << "the ink of the erased attempt 1";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TENARAI_STOP_AT", "reset-after-records", 1);
    engine::Files::instance().setWritableDirectory(data().string());
    eraseRecords(kPlayer);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the reset never stopped between its erasure and the pictures";
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  EXPECT_TRUE(fs::exists(picture(3)));

  ASSERT_EQ(finish(start(practiceScript(1), true), std::chrono::seconds(120)), 0);
  EXPECT_EQ(expectRecordsWhole("after the reset"), 1);
  EXPECT_NE(store_test::readFile(picture(1)), "the ink of the erased attempt 1");
  EXPECT_FALSE(fs::exists(picture(2)));
}

// Kills at random moments of practice, the menu and reset walks. Each round's
// records are checked as the next start sees them. TENARAI_KILL_ROUNDS sets the
// number of rounds (10 by default).
TEST_F(GameRecordsTest, RandomKillsDuringPlayLeaveNoAttemptWithoutItsPictureNorAPictureOfAnErasedOne) {
  const char* rounds = std::getenv("TENARAI_KILL_ROUNDS");
  const int kRounds = rounds ? std::atoi(rounds) : 10;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(30, 2500);
  int stored = 0, endedByThemselves = 0, picturesOfNoAttempt = 0;
  const std::string script = walkScript();
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = start(script, false);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    endedByThemselves += !WIFSIGNALED(status);
    stored += expectRecordsWhole("round " + std::to_string(round), &picturesOfNoAttempt) > 0;
    if (HasFailure()) break;
  }
  RecordProperty("rounds", kRounds);
  RecordProperty("roundsWithStoredAttempts", stored);
  // Left by kills after a picture and before its records, or within a reset.
  RecordProperty("picturesOfNoAttemptRemovedAtStart", picturesOfNoAttempt);
  EXPECT_LE(endedByThemselves, kRounds / 10) << "the script is too short for the kill times";
}

// Values no play could store, put in the file: the game plays an attempt over
// each and ends, with a picture of a sound number.
TEST_F(GameRecordsTest, HostileStoredValuesNeitherHangNorOverflowTheGame) {
  const char* const hostile[] = {
      "('last1_1', 1, 2147483647), ('score1_1_2147483647', 1, 90)",
      "('scale', 2, NULL)",
      "('scale', 2, 9e999)",
      "('scale', 2, -9e999)",
      "('scale', 2, 3e38)",
  };
  for (const char* rows : hostile) {
    SCOPED_TRACE(rows);
    fs::remove_all(data());
    fs::create_directories(data());
    { engine::KeyValueStore create(storePath()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("INSERT INTO entries(key, type, value) VALUES") + rows;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(finish(start(practiceScript(1), true), std::chrono::seconds(120)), 0);
    EXPECT_EQ(expectRecordsWhole(rows), 1);
  }
}

TEST_F(GameRecordsTest, ADataDirectoryTooLongForTheStoreIsRefusedAtStartWithOneLine) {
  const std::string directory =
      (folder_ / std::string(200, 'a') / std::string(200, 'b') / std::string(200, 'c')).string();
  const std::string errors = (folder_ / "errors.txt").string(), script = (folder_ / "wait.txt").string();
  std::ofstream(script) << "wait 1\n";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDERR_FILENO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(TENARAI_BINARY, TENARAI_BINARY, "--headless", "--script", script.c_str(), "--data",
          directory.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(finish(child, std::chrono::seconds(60)), 2);
  const std::string said = store_test::readFile(errors);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("too long"), std::string::npos) << said;
}

}  // namespace
