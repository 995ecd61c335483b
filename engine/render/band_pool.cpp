/*
 * Shares out a job through an atomic piece counter, so a thread that finishes early simply takes
 * the next number. run publishes the job under the mutex and raises job_, which each worker
 * compares with the last number it saw. The job fields are shared, so one run must end before
 * another begins.
 */
#include "engine/render/band_pool.h"

namespace engine {

BandPool::BandPool(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

BandPool::~BandPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BandPool::run(int pieces, const std::function<void(int)>& work) {
  if (workers_.empty() || pieces <= 1) {
    for (int piece = 0; piece < pieces; ++piece) work(piece);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    pieces_ = pieces;
    next_ = 0;
    // Every worker is counted, even one that wakes to find no piece left, so work_ and pieces_
    // stay unchanged until the last has left takePieces.
    busyWorkers_ = static_cast<int>(workers_.size());
    ++job_;
  }
  wake_.notify_all();
  takePieces();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return busyWorkers_ == 0; });
  work_ = nullptr;
}

void BandPool::takePieces() {
  for (int piece = next_++; piece < pieces_; piece = next_++) (*work_)(piece);
}

void BandPool::workerLoop() {
  unsigned long long seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
      if (stopping_) return;
      seen = job_;
    }
    takePieces();
    {
      std::lock_guard lock(mutex_);
      --busyWorkers_;
    }
    finished_.notify_one();
  }
}

}  // namespace engine
