// The record book at 1080x1920 on the software renderer, from a store of 142
// characters written 100 times each, and a character's page from 2,000
// attempts: the plain model alone and the whole scene (model and nodes).
// Targets: the book within 20 ms, a page within 15 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/character_numbers.h"
#include "app/game_app.h"
#include "app/records.h"
#include "app/save_keys.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/store/key_value_store.h"
#include "records/character_record.h"
#include "records/record_book.h"
#include "screens/record_book_page.h"
#include "screens/record_character_page.h"

namespace {

// A fixed moment instead of the clock, so every run builds the same days. It fits a 32-bit int,
// which the cast in fill() relies on.
constexpr std::int64_t kNow = 1798761600;
constexpr int kBookAttempts = 100;
constexpr int kPageAttempts = 2000;
constexpr int kPageCharacter = 1;

// A 1080x1920 screen, the game's assets and a store of its own, filled once.
class RecordsBench {
 public:
  // The screen, search paths and writable directory are set up before fill(), whose writes go
  // through the shared store. Each benchmark constructs this before its loop, so the filling is
  // not timed.
  RecordsBench()
      : store_(std::filesystem::temp_directory_path() / ("records_bench_" + std::to_string(::getpid()))) {
    engine::setLogSink([](const std::string&) {});
    engine::View* view = engine::View::createInMemory("bench", 1080, 1920);
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    // The narrower the visible width, the larger the factor: 320 gives 2, 270 gives about 2.37.
    director().setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
    files.clearSearchPaths();
    addGameSearchPaths();
    std::filesystem::create_directories(store_);
    files.setWritableDirectory(store_.string());
    // Drops a shared store opened earlier, so that fill() does not write into it.
    engine::KeyValueStore::closeShared();
    engine::Audio::instance().setSilent(true);
    fill();
  }
  // The director ends while its view is still set, and the store is closed before its directory is
  // deleted.
  ~RecordsBench() {
    director().end();
    engine::ImageCache::instance().clear();
    director().setView(nullptr);
    engine::KeyValueStore::closeShared();
    std::filesystem::remove_all(store_);
    engine::setLogSink({});
  }
  static engine::Director& director() { return engine::Director::instance(); }
  static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

 private:
  static void fill() {
    // Lives until fill() returns, so it spans every write below.
    engine::StoreBatch batch;
    for (int character = kFirstCharacterNumber; character <= kLastCharacterNumber; ++character) {
      if (!isCharacterNumber(character)) continue;
      // The book benchmarks read this store too, so one of their characters has 2,000 attempts
      // instead of 100.
      const int attempts = character == kPageCharacter ? kPageAttempts : kBookAttempts;
      for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Scores stay within 0 to 100 and vary without a random source: for character 1, attempt 1
        // gives 38 and attempt 3 gives 112 % 101 = 11.
        store().setInteger(save_keys::attemptScore(kFirstPlayer, character, attempt),
                           (attempt * 37 + character) % 101);
        // Attempts fall on 60 different days, from kNow back to 59 days before. Attempt 59 is the
        // oldest and attempt 60 is at kNow again, so times do not follow attempt numbers.
        store().setInteger(save_keys::attemptTime(kFirstPlayer, character, attempt),
                           static_cast<int>(kNow - (attempt % 60) * 86400));
        // Every third attempt gets the second text: 1 and 2 store "ok backwards ok", 3 stores "ok
        // ok path".
        store().setText(save_keys::verdict(kFirstPlayer, character, attempt),
                        attempt % 3 ? "ok backwards ok" : "ok ok path");
      }
      store().setInteger(save_keys::attemptCount(kFirstPlayer, character), attempts);
    }
  }
  // The process id in the name keeps benchmarks running at the same time in separate folders.
  std::filesystem::path store_;
};

void BM_RecordBookModel(benchmark::State& state) {
  RecordsBench bench;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        RecordBook::build(RecordsBench::store(), kFirstPlayer, RecordCalendar::utc(kNow)));
}
BENCHMARK(BM_RecordBookModel)->Unit(benchmark::kMillisecond);

void BM_RecordBookScene(benchmark::State& state) {
  RecordsBench bench;
  RecordBookPage::createScene(kFirstPlayer, RecordCalendar::utc(kNow));  // fills the picture cache
  engine::ReleasePool::drain();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecordBookPage::createScene(kFirstPlayer, RecordCalendar::utc(kNow)));
    // Releasing the scene is kept out of the timing, yet done every round so that scenes do not
    // pile up in memory.
    state.PauseTiming();
    engine::ReleasePool::drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecordBookScene)->Unit(benchmark::kMillisecond);

void BM_RecordPageModel(benchmark::State& state) {
  RecordsBench bench;
  for (auto _ : state)
    benchmark::DoNotOptimize(CharacterRecord::build(RecordsBench::store(), kFirstPlayer, kPageCharacter, 3));
}
BENCHMARK(BM_RecordPageModel)->Unit(benchmark::kMillisecond);

void BM_RecordPageScene(benchmark::State& state) {
  RecordsBench bench;
  // An untimed first build, so that the pictures it loads into the cache are not charged to the
  // first timed round.
  RecordCharacterPage::createScene(kFirstPlayer, kPageCharacter);
  engine::ReleasePool::drain();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecordCharacterPage::createScene(kFirstPlayer, kPageCharacter));
    state.PauseTiming();
    engine::ReleasePool::drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecordPageScene)->Unit(benchmark::kMillisecond);

}  // namespace
