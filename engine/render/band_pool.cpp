#include "engine/render/band_pool.h"

#include <algorithm>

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
  unsigned long long job = 0;
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    pieces_ = pieces;
    next_ = 0;
    unfinished_ = pieces;
    job = ++job_;
  }
  // The caller takes a piece too: waking more workers than the other pieces only costs their wake-ups.
  const int helpers = std::min(static_cast<int>(workers_.size()), pieces - 1);
  for (int i = 0; i < helpers; ++i) wake_.notify_one();
  takePieces(job);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return unfinished_ == 0; });
  work_ = nullptr;
}

void BandPool::takePieces(unsigned long long job) {
  std::unique_lock lock(mutex_);
  while (job_ == job && next_ < pieces_) {
    const int piece = next_++;
    const std::function<void(int)>& work = *work_;
    lock.unlock();
    work(piece);
    lock.lock();
    if (--unfinished_ == 0) finished_.notify_one();
  }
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
    takePieces(seen);
  }
}

}  // namespace engine
