// The title's build with both players' records full, and the main-thread
// stall of erasing one player's records, at 1080x1920 headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "screens/record_reset.h"
#include "screens/start.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlayers[] = {1, -130};
// Eight of the numbers 1 to 150 have no character, which leaves 142, the figure in the name of the
// reset benchmark.
constexpr int kEmptySlots[] = {37, 39, 47, 49, 137, 139, 147, 149};

bool isCharacter(int number) {
  for (int empty : kEmptySlots)
    if (number == empty) return false;
  return true;
}

// The game launched headless at 1080x1920 on a fresh data directory.
class Session {
 public:
  explicit Session(const std::string& name)
      : directory_(fs::temp_directory_path() / ("bench_screens_" + std::to_string(::getpid()) + "_" + name)) {
    // A directory left by an earlier process with the same id is removed, so old records cannot
    // add to the counts.
    fs::remove_all(directory_);
    // The desktop host logs every banner request; keep the figures readable.
    engine::setLogSink([](const std::string&) {});
    engine::Files::instance().setWritableDirectory(directory_.string());
    // The store is closed once the directory has changed and before the game starts, so that a
    // store left open by an earlier benchmark does not serve this session.
    engine::KeyValueStore::closeShared();
    nativeApplicationInit();
    driver_ = std::make_unique<engine::HeadlessDriver>(1080, 1920);
    driver_->launch(*gameApp());
  }
  ~Session() {
    // The scene and view go while driver_ still exists, since members are destroyed after this
    // body. The store is closed before its directory is deleted.
    engine::Director::instance().end();
    engine::Director::instance().setView(nullptr);
    engine::KeyValueStore::closeShared();
    fs::remove_all(directory_);
  }
  const fs::path& directory() const { return directory_; }

 private:
  fs::path directory_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

// `attempts` judged attempts at every character, with their missed points and
// check points, as the practice page stores them; a picture per attempt when asked.
void seed(int player, int attempts, const fs::path* pictures) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  AppData* data = AppData::create();
  // The batch lasts until the function returns, so a player's saves are grouped instead of being
  // synced to the disk one by one.
  engine::StoreBatch batch(store);
  for (int character = 1; character <= 150; ++character) {
    if (!isCharacter(character)) continue;
    store.setInteger(save_keys::attemptCount(player, character), attempts);
    store.setInteger(save_keys::bestScore(player, character), 100);
    // Attempts count from 1, strokes and check points from 0. The length lookups take the
    // character number minus one, while the keys take the number itself.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
      store.setInteger(save_keys::attemptScore(player, character, attempt), 100);
      for (int stroke = 0; stroke < data->charaLength(character - 1); ++stroke)
        for (int end = 1; end <= 2; ++end)
          store.setInteger(save_keys::miss(player, character, stroke, end, attempt), 1);
      for (int point = 0; point < data->addLength(character - 1); ++point)
        store.setInteger(save_keys::check(player, character, point, attempt), 1);
      // The file holds three bytes, not an image. With 20 attempts this makes 142 × 20 = 2840
      // files.
      if (pictures)
        std::ofstream(*pictures / ("paper" + std::to_string(player) + "_" + std::to_string(character) + "_" +
                                   std::to_string(attempt) + ".png"))
            << "png";
    }
  }
}

void BM_TitleBuildWithFullRecords(benchmark::State& state) {
  Session session("title");
  // Scores and counts alone come to 2 × 142 × 102 = 28968 saves, before the missed points and
  // check points.
  for (int player : kPlayers) seed(player, 100, nullptr);
  state.counters["keys"] = static_cast<double>(engine::KeyValueStore::shared().size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Start::create());
    state.PauseTiming();
    // What the build left in the pool is freed with the clock stopped, which keeps teardown out of
    // the figure and objects from piling up across rounds.
    engine::ReleasePool::drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TitleBuildWithFullRecords)->Unit(benchmark::kMillisecond);

void BM_ResetPlayerOf142Times20Attempts(benchmark::State& state) {
  Session session("reset");
  // Player 1's records stay in place throughout, so the erase runs on a store that also holds
  // another player's keys.
  seed(1, 20, nullptr);
  std::size_t keys = 0, pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The timed erase removes these records, so every round has to seed them again first.
    seed(-130, 20, &session.directory());
    state.ResumeTiming();
    const RecordReset done = eraseRecords(-130);
    keys = done.keysCleared;
    pictures = done.picturesDeleted;
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["pictures"] = static_cast<double>(pictures);
}
// The count is fixed because each round also pays for an untimed seeding, which the library would
// not see when choosing a count itself.
BENCHMARK(BM_ResetPlayerOf142Times20Attempts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
