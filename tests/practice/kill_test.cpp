/*
 * Kills the running game at varying moments and checks that what it left on disk holds complete
 * attempts. Each round starts the game headless on a script of endless writing, sends SIGKILL
 * after a delay, then opens the key-value store and decodes the attempt pictures. The data folder
 * is kept from round to round, so each start also has to cope with what the previous kill left,
 * and the attempt count may not fall.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "engine/render/image.h"
#include "engine/store/key_value_store.h"
#include "tests/chardata/character_files.h"
#include "tests/support/classic_phone_script.h"

namespace {

namespace fs = std::filesystem;
namespace keys = save_keys;

constexpr int kPlayer = 1;
// The game is launched below with "--open-practice" "1"; the two must name the same character, or
// the keys checked are not those the script fills.
constexpr int kCharacter = 1;  // あ: three strokes, two extra points

using testsupport::pixelOf;
using testsupport::skipModel;

// Attempt after attempt along the centre lines, a retry between them, more than a round can play
// (a few seconds headless, well past the latest kill, in a script within the 1 MiB a script may be).
std::string playScript() {
  std::ostringstream script;
  script << "wait 1.4\n";
  script << skipModel();
  for (int attempt = 0; attempt < 250; ++attempt) {
    for (const chardata_test::Line& line : chardata_test::centreLines().at(kCharacter)) {
      script << "down " << pixelOf(line.front().x, line.front().y) << '\n';
      // Every second point is enough to follow the line. When the loop steps past the last point,
      // the lift still lands on it: five points give moves to 1 and 3, then the lift at 4.
      for (size_t k = 1; k < line.size(); k += 2) script << "move " << pixelOf(line[k].x, line[k].y) << '\n';
      script << "up " << pixelOf(line.back().x, line.back().y) << '\n';
    }
    script << "wait 1.5\n";
    script << "down 80 800\nup 80 800\n";  // the retry button
    script << "wait 1.6\n";
  }
  return script.str();
}

// Every stored attempt has all its records, and nothing of a next one is stored.
void expectWholeAttempts(const engine::KeyValueStore& store, std::string& failure) {
  // Held here and let go of by the pool at once: no frame loop drains it in this process.
  const engine::Ptr<AppData> data{AppData::create()};
  engine::ReleasePool::drain();
  const int strokes = data->charaLength(kCharacter - 1), extras = data->addLength(kCharacter - 1);
  const int last = store.getInteger(keys::attemptCount(kPlayer, kCharacter));
  // Runs one past the count: with three stored attempts, 1 to 3 must have their records and 4 must
  // have none. With a count of zero, attempt 1 must be absent.
  for (int attempt = 1; attempt <= last + 1; ++attempt) {
    const bool expected = attempt <= last;
    const auto check = [&](const std::string& key) {
      if (store.contains(key) != expected)
        failure += key + (expected ? " missing; " : " stored beyond the last attempt; ");
    };
    check(keys::attemptScore(kPlayer, kCharacter, attempt));
    check(keys::verdict(kPlayer, kCharacter, attempt));
    check(keys::strokes(kPlayer, kCharacter, attempt));
    for (int i = 0; i < strokes; ++i)
      for (int end = 1; end <= 2; ++end) check(keys::miss(kPlayer, kCharacter, i, end, attempt));
    // For this character that makes eleven keys an attempt: score, verdict and strokes, six misses
    // for three strokes with two ends, and two extra points.
    for (int j = 0; j < extras; ++j) check(keys::check(kPlayer, kCharacter, j, attempt));
  }
}

TEST(KillTest, AnAttemptIsStoredWholeOrNotAtAllWhereverTheProcessDies) {
  const fs::path folder = fs::temp_directory_path() / ("practice_kill_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  const fs::path scriptPath = folder / "play.txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before a child reads it.
  std::ofstream(scriptPath) << playScript();

  // A fixed seed repeats the same delays from run to run, though where each kill lands still
  // depends on the machine's speed.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> killAfterMs(50, 1500);
  int lastSeen = 0, picturesSeen = 0;
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execl(TENARAI_BINARY, TENARAI_BINARY, "--headless", "--script", scriptPath.c_str(), "--out",
            (folder / "shots").c_str(), "--screen", "640x960", "--data", (folder / "data").c_str(),
            "--open-practice", "1", static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit keeps the forked copy from running on into the test or
      // its exit handlers, and the normal exit status fails the signal check in the parent.
      _exit(127);
    }
    usleep(static_cast<useconds_t>(killAfterMs(random)) * 1000);
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child, so the game is gone before its files are opened.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended by itself, status " << status;

    engine::KeyValueStore store((folder / "data" / engine::KeyValueStore::kFileName).string());
    ASSERT_TRUE(store.isPersistent()) << "round " << round;
    const int last = store.getInteger(keys::attemptCount(kPlayer, kCharacter));
    // Equality is allowed, since an early kill can come before a round finishes an attempt.
    EXPECT_GE(last, lastSeen) << "round " << round << ": stored attempts were lost";
    lastSeen = last;
    std::string failure;
    expectWholeAttempts(store, failure);
    EXPECT_TRUE(failure.empty()) << "round " << round << ": " << failure;
    for (const auto& entry : fs::directory_iterator(folder / "data")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("paper", 0) != 0 || entry.path().extension() != ".png") continue;
      EXPECT_FALSE(engine::decodeImageFile(entry.path().string()).empty())
          << "round " << round << ": " << name << " is not a whole picture";
      // Pictures from earlier rounds are counted again, so the total only shows that some were
      // decoded.
      ++picturesSeen;
    }
  }
  EXPECT_GT(lastSeen, 3) << "too few attempts were made to test anything";
  RecordProperty("attempts", lastSeen);
  EXPECT_GT(picturesSeen, 0);
  for (const auto& entry : fs::directory_iterator(folder / "data"))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << "the store was damaged";
  // The overload with an error code does not throw when the folder can't be removed.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
