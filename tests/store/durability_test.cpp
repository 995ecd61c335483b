#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/render/pending_writes.h"
#include "engine/store/key_value_store.h"
#include "tests/store/store_test_support.h"

namespace {

using engine::KeyValueStore;

// Every fifth save is a group of this many keys written in one batch.
constexpr int kGroupSize = 10;

bool isGroup(std::int32_t save) { return save % 5 == 0; }
std::string singleKey(std::int32_t save) { return "single" + std::to_string(save); }
std::string groupKey(std::int32_t save, int member) {
  return "group" + std::to_string(save) + "_" + std::to_string(member);
}

// Saves forever, numbering from `first`, and reports each save on `report`
// once the call that made it has returned.
[[noreturn]] void saveUntilKilled(const std::string& path, std::int32_t first, int report) {
  KeyValueStore store(path);
  for (std::int32_t save = first;; ++save) {
    if (isGroup(save)) {
      engine::StoreBatch batch(store);
      for (int member = 0; member < kGroupSize; ++member) store.setInteger(groupKey(save, member), save);
    } else {
      store.setInteger(singleKey(save), save);
    }
    if (write(report, &save, sizeof save) != sizeof save) _exit(2);
  }
}

std::vector<std::int32_t> readReports(int from) {
  std::vector<std::int32_t> saves;
  std::int32_t save;
  while (read(from, &save, sizeof save) == sizeof save) saves.push_back(save);
  return saves;
}

int groupMembersPresent(const KeyValueStore& store, std::int32_t save) {
  int present = 0;
  for (int member = 0; member < kGroupSize; ++member)
    if (store.getInteger(groupKey(save, member)) == save) ++present;
  return present;
}

TEST(DurabilityTest, EverySaveThatReturnedSurvivesSigkillAtRandomMoments) {
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 25000);

  constexpr int kRounds = 60;
  std::vector<std::int32_t> returned;
  int roundsWithSaves = 0;
  for (int round = 0; round < kRounds; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::int32_t first = round * 1000000 + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      saveUntilKilled(path, first, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // On a busy machine a child may not reach its first save within the random
    // delay, so every other round lets it finish one before the delay starts.
    std::vector<std::int32_t> reported;
    if (std::int32_t save; round % 2 == 1 && read(pipeEnds[0], &save, sizeof save) == sizeof save)
      reported.push_back(save);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own, status " << status;
    const std::vector<std::int32_t> rest = readReports(pipeEnds[0]);
    reported.insert(reported.end(), rest.begin(), rest.end());
    close(pipeEnds[0]);
    if (!reported.empty()) ++roundsWithSaves;
    returned.insert(returned.end(), reported.begin(), reported.end());

    if (std::filesystem::exists(path)) {
      ASSERT_EQ(store_test::integrityCheck(path), "ok") << "round " << round;
    } else {
      // Killed before the store had made its file: nothing can have been saved yet.
      ASSERT_TRUE(returned.empty()) << "saves reported but no file, round " << round;
    }
    store_test::CapturedLog log;
    KeyValueStore store(path);
    ASSERT_TRUE(store.isPersistent());
    EXPECT_EQ(log.lines().size(), 0u) << log.lines().front();
    for (const std::int32_t save : returned) {
      if (isGroup(save))
        ASSERT_EQ(groupMembersPresent(store, save), kGroupSize)
            << "group " << save << " lost, round " << round;
      else
        ASSERT_EQ(store.getInteger(singleKey(save)), save) << "save " << save << " lost, round " << round;
    }
    // The save in progress at the kill is there whole or not at all.
    const std::int32_t inProgress = reported.empty() ? first : reported.back() + 1;
    if (isGroup(inProgress)) {
      const int present = groupMembersPresent(store, inProgress);
      EXPECT_TRUE(present == 0 || present == kGroupSize) << present << " of group " << inProgress;
    }
  }
  // Half the rounds waited for a save, so at least half must have saved, or nothing was tested.
  EXPECT_GE(roundsWithSaves, kRounds / 2);
}

// An attempt as the judgement saves it: its records in one batch told to land
// after its picture, whose bytes are captured later on this thread (as pixels
// are read back after the next drawn frame).
void saveAttemptWithPicture(KeyValueStore& store, const std::string& picture, int attempt) {
  const int reservation = engine::PendingWrites::instance().reserve(picture, [] {
    return engine::PendingWrites::Producer([] { return std::vector<std::uint8_t>(4096, 0x5a); });
  });
  {
    engine::StoreBatch batch(store);
    store.setInteger("score1_1_" + std::to_string(attempt), 70 + attempt);
    store.setInteger("last1_1", attempt);
    batch.landAfter(picture);
  }
  // Until the picture is captured and written, nothing of the attempt is in the file.
  if (store.hasUnsavedValues()) engine::PendingWrites::instance().capture(reservation);
}

// The process stops itself at the one moment that matters, between the
// picture reaching the disk and its records being committed, and is killed
// there: the picture is whole, the records not stored, and the store sound.
TEST(DurabilityTest, AKillBetweenThePictureAndItsRecordsLeavesNoRecordWithoutItsPicture) {
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  const std::string picture = directory.file("paper1_1_2.png");
  { KeyValueStore(path).setInteger("last1_1", 1); }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TENARAI_STOP_AT", "records-after-picture", 1);
    KeyValueStore store(path);
    saveAttemptWithPicture(store, picture, 2);
    store.flush();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the child never reached the point between picture and records";
  EXPECT_EQ(store_test::readFile(picture), std::string(4096, 0x5a)) << "stopped before its picture was whole";
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ASSERT_EQ(store_test::integrityCheck(path), "ok");
  KeyValueStore store(path);
  EXPECT_EQ(store.getInteger("last1_1"), 1);
  EXPECT_FALSE(store.contains("score1_1_2"));
}

// Without a kill the records follow the picture at once, and a write made
// meanwhile lands after them, never before.
TEST(DurabilityTest, RecordsThatWaitForAPictureLandBeforeAnyLaterWrite) {
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  {
    KeyValueStore store(path);
    saveAttemptWithPicture(store, directory.file("paper1_1_1.png"), 1);
    store.setInteger("last1_1", 7);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasUnsavedValues());
  }
  EXPECT_TRUE(std::filesystem::exists(directory.file("paper1_1_1.png")));
  KeyValueStore store(path);
  EXPECT_EQ(store.getInteger("score1_1_1"), 71);
  EXPECT_EQ(store.getInteger("last1_1"), 7);
}

// Waiting for the store while its records wait for a picture only this thread
// can capture: the store captures it, rather than waiting for ever.
TEST(DurabilityTest, FlushingWhileRecordsWaitForAPictureOfThisThreadCapturesIt) {
  store_test::TemporaryDirectory directory;
  const std::string path = directory.file("save.sqlite3");
  const std::string picture = directory.file("paper1_1_1.png");
  KeyValueStore store(path);
  engine::PendingWrites::instance().reserve(picture, [] {
    return engine::PendingWrites::Producer([] { return std::vector<std::uint8_t>(64, 1); });
  });
  {
    engine::StoreBatch batch(store);
    store.setInteger("last1_1", 1);
    batch.landAfter(picture);
  }
  // Let the committing thread take the job and start waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(store.flush());
  EXPECT_TRUE(std::filesystem::exists(picture));
  store.close();
  EXPECT_EQ(KeyValueStore(path).getInteger("last1_1"), 1);
}

}  // namespace
