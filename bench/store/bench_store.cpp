// Costs of the saved-data store as the game uses it. Every save is synced to
// the disk, so the figures depend on the disk under the temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/platform/files.h"
#include "engine/store/key_value_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlayers[] = {1, -130};

// A fresh store file in its own directory, removed afterwards.
class ScratchStore {
 public:
  explicit ScratchStore(const std::string& name)
      : directory_(fs::temp_directory_path() / ("bench_store_" + std::to_string(::getpid()) + "_" + name)) {
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    store_.open((directory_ / engine::KeyValueStore::kFileName).string());
  }
  ~ScratchStore() {
    store_.close();
    fs::remove_all(directory_);
  }
  engine::KeyValueStore& store() { return store_; }

 private:
  fs::path directory_;
  engine::KeyValueStore store_;
};

void fill(engine::KeyValueStore& store, int keys) {
  engine::StoreBatch batch(store);
  for (int i = 0; i < keys; ++i) store.setInteger("filler" + std::to_string(i), i);
}

void BM_OneSave(benchmark::State& state) {
  ScratchStore scratch("one");
  const std::string key = save_keys::attemptScore(1, 12, 1);
  int value = 0;
  for (auto _ : state) scratch.store().setInteger(key, ++value);
}
BENCHMARK(BM_OneSave)->Unit(benchmark::kMicrosecond);

// The title screen sums attempt 1 and the best score of every character for
// both players: 600 loads through SaveData, keys formatted as the title does.
void BM_TitleTotals600Loads(benchmark::State& state) {
  const fs::path directory = fs::temp_directory_path() / ("bench_store_title_" + std::to_string(::getpid()));
  fs::remove_all(directory);
  engine::Files::instance().setWritableDirectory(directory.string());
  engine::KeyValueStore::closeShared();
  {
    engine::StoreBatch batch;
    for (const int player : kPlayers)
      for (int character = 1; character <= 150; ++character) {
        SaveData::saveInt(save_keys::attemptScore(player, character, 1), character % 100);
        SaveData::saveInt(save_keys::bestScore(player, character), 100 - character % 100);
      }
  }
  long total = 0;
  for (auto _ : state) {
    for (const int player : kPlayers)
      for (int character = 1; character <= 150; ++character)
        total += SaveData::loadInt(save_keys::attemptScore(player, character, 1)) +
                 SaveData::loadInt(save_keys::bestScore(player, character));
    benchmark::DoNotOptimize(total);
  }
  engine::KeyValueStore::closeShared();
  fs::remove_all(directory);
}
BENCHMARK(BM_TitleTotals600Loads)->Unit(benchmark::kMicrosecond);

void BM_30000Saves(benchmark::State& state) {
  const bool grouped = state.range(0) == 1;
  ScratchStore scratch(grouped ? "grouped" : "ungrouped");
  int round = 0;
  for (auto _ : state) {
    ++round;
    if (grouped) {
      engine::StoreBatch batch(scratch.store());
      for (int i = 0; i < 30000; ++i) scratch.store().setInteger("key" + std::to_string(i), round);
    } else {
      for (int i = 0; i < 30000; ++i) scratch.store().setInteger("key" + std::to_string(i), round);
    }
  }
  state.SetLabel(grouped ? "grouped" : "ungrouped");
  state.SetItemsProcessed(state.iterations() * 30000);
}
BENCHMARK(BM_30000Saves)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_30000Saves)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// One save into a store already holding range(0) keys; must stay flat. Each
// save changes the stored value: SQLite writes nothing for an unchanged row.
void BM_OneSaveAsTheStoreGrows(benchmark::State& state) {
  ScratchStore scratch("grown" + std::to_string(state.range(0)));
  fill(scratch.store(), static_cast<int>(state.range(0)));
  int value = 0;
  for (auto _ : state) {
    ++value;
    scratch.store().setInteger("filler" + std::to_string(value % state.range(0)), -value);
  }
}
BENCHMARK(BM_OneSaveAsTheStoreGrows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

// A store file of `keys` keys shaped like a player's records (scores and miss
// flags of many attempts) in a directory of its own; returns its path.
std::string recordsStore(const std::string& name, int keys) {
  const fs::path directory =
      fs::temp_directory_path() /
      ("bench_store_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(keys));
  fs::remove_all(directory);
  fs::create_directories(directory);
  const std::string path = (directory / engine::KeyValueStore::kFileName).string();
  engine::KeyValueStore store(path);
  engine::StoreBatch batch(store);
  for (int i = 0; i < keys; ++i) {
    const int attempt = i / 8 + 1, character = i % 150 + 1;
    store.setInteger(i % 2 ? save_keys::miss(1, character, i % 5, 1, attempt)
                           : save_keys::attemptScore(1, character, attempt),
                     i % 101);
  }
  return path;
}

// Opening a store of range(0) keys shaped like a player's records (scores and
// miss flags of many attempts), against a fresh one (range 0): the cost the
// game pays at start before the first screen.
void BM_OpenStoreOfKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const fs::path directory = fs::temp_directory_path() /
                             ("bench_store_open_" + std::to_string(::getpid()) + "_" + std::to_string(keys));
  fs::remove_all(directory);
  fs::create_directories(directory);
  const std::string path = (directory / engine::KeyValueStore::kFileName).string();
  {
    engine::KeyValueStore store(path);
    engine::StoreBatch batch(store);
    for (int i = 0; i < keys; ++i) {
      const int attempt = i / 8 + 1, character = i % 150 + 1;
      store.setInteger(i % 2 ? save_keys::miss(1, character, i % 5, 1, attempt)
                             : save_keys::attemptScore(1, character, attempt),
                       i % 101);
    }
  }
  for (auto _ : state) {
    auto store = std::make_unique<engine::KeyValueStore>(path);
    benchmark::DoNotOptimize(store->size());
    // Closing happens at exit, not at start.
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(keys) + " keys");
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_OpenStoreOfKeys)
    ->Arg(0)
    ->Arg(182)
    ->Arg(1000)
    ->Arg(9000)
    ->Arg(27000)
    ->Arg(90000)
    ->Unit(benchmark::kMillisecond);

// Opening, then the title's first reads: attempt 1 and the best score of
// every character for both players, 600 keys of which most are absent.
void BM_OpenThenTitleReads(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string path = recordsStore("title", keys);
  long total = 0;
  for (auto _ : state) {
    auto store = std::make_unique<engine::KeyValueStore>(path);
    for (const int player : kPlayers)
      for (int character = 1; character <= 150; ++character)
        total += store->getInteger(save_keys::attemptScore(player, character, 1)) +
                 store->getInteger(save_keys::bestScore(player, character));
    benchmark::DoNotOptimize(total);
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(keys) + " keys");
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_OpenThenTitleReads)->Arg(0)->Arg(90000)->Unit(benchmark::kMillisecond);
