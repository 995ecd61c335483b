// The pool that draws a frame's bands: every piece of every job runs exactly
// once, whatever the thread and piece counts, job after job.

#include "engine/render/band_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(BandPool, EveryPieceOfEveryJobRunsExactlyOnce) {
  struct Case {
    int threads, pieces;
  };
  const Case cases[] = {{1, 5}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 64}, {8, 1000}};
  for (const Case& c : cases) {
    engine::BandPool pool(c.threads);
    EXPECT_EQ(pool.threads(), c.threads);
    // Jobs back to back: a worker late for one job must not run pieces of it in the next.
    for (int job = 0; job < 50; ++job) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.pieces));
      pool.run(c.pieces, [&](int piece) { runs[static_cast<std::size_t>(piece)]++; });
      for (int piece = 0; piece < c.pieces; ++piece)
        ASSERT_EQ(runs[static_cast<std::size_t>(piece)].load(), 1)
            << c.threads << " threads, " << c.pieces << " pieces, job " << job << ", piece " << piece;
    }
  }
}

TEST(BandPool, OnePieceOrOneThreadRunsInOrderOnTheCaller) {
  for (const int threads : {1, 4}) {
    engine::BandPool pool(threads);
    const int pieces = threads == 1 ? 6 : 1;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    pool.run(pieces, [&](int piece) {
      EXPECT_EQ(std::this_thread::get_id(), caller) << "piece " << piece;
      order.push_back(piece);
    });
    std::vector<int> expected;
    for (int piece = 0; piece < pieces; ++piece) expected.push_back(piece);
    EXPECT_EQ(order, expected) << threads << " threads";
  }
}

// A piece that takes long on one thread is waited for; the others' pieces are
// done by whoever is free, the caller included.
TEST(BandPool, ASlowPieceIsWaitedForWhileTheRestAreShared) {
  engine::BandPool pool(3);
  constexpr int kPieces = 40;
  std::atomic<int> done{0};
  bool othersRanMeanwhile = false;
  pool.run(kPieces, [&](int piece) {
    // Which thread takes which piece is the scheduler's choice; what matters is
    // that one slow piece holds up none of the others.
    if (piece == 0) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (done.load() < kPieces - 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      othersRanMeanwhile = done.load() == kPieces - 1;
    }
    done++;
  });
  EXPECT_EQ(done.load(), kPieces) << "returned before every piece was done";
  EXPECT_TRUE(othersRanMeanwhile) << "the other pieces waited for the slow one";
}

}  // namespace
