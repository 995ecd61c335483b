#include "engine/render/band_pool.h"

#include <algorithm>

namespace engine {

namespace {

// Claims: the job's number in the high 32 bits, its piece count and its next
// piece in 16 bits each.
constexpr int kMaxPiecesPerJob = 0xffff;

std::uint64_t claimsOf(std::uint32_t job, int pieces, int next) {
  return static_cast<std::uint64_t>(job) << 32 | static_cast<std::uint64_t>(pieces) << 16 |
         static_cast<std::uint64_t>(next);
}
std::uint32_t jobOf(std::uint64_t claims) { return static_cast<std::uint32_t>(claims >> 32); }
int piecesOf(std::uint64_t claims) { return static_cast<int>(claims >> 16 & 0xffff); }
int nextOf(std::uint64_t claims) { return static_cast<int>(claims & 0xffff); }

}  // namespace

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
  for (int offset = 0; offset < pieces; offset += kMaxPiecesPerJob)
    runJob(std::min(kMaxPiecesPerJob, pieces - offset), offset, work);
}

void BandPool::runJob(int pieces, int offset, const std::function<void(int)>& work) {
  std::uint32_t job = 0;
  {
    std::lock_guard lock(mutex_);
    job = ++job_;
    work_ = &work;
    offset_ = offset;
    unfinished_.store(pieces, std::memory_order_relaxed);
    claims_.store(claimsOf(job, pieces, 0), std::memory_order_release);
  }
  // The caller takes a piece too: waking more workers than the other pieces only costs their wake-ups.
  const int helpers = std::min(static_cast<int>(workers_.size()), pieces - 1);
  for (int i = 0; i < helpers; ++i) wake_.notify_one();
  takePieces(job);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return unfinished_.load(std::memory_order_acquire) == 0; });
}

void BandPool::takePieces(std::uint32_t job) {
  std::uint64_t claims = claims_.load(std::memory_order_acquire);
  while (jobOf(claims) == job && nextOf(claims) < piecesOf(claims)) {
    if (!claims_.compare_exchange_weak(claims, claims + 1, std::memory_order_acquire)) continue;
    // A claimed piece keeps its job from finishing, so the job's work stays in place meanwhile.
    (*work_)(offset_ + nextOf(claims));
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard lock(mutex_);
      finished_.notify_one();
    }
    claims = claims_.load(std::memory_order_acquire);
  }
}

void BandPool::workerLoop() {
  std::uint32_t seen = 0;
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
