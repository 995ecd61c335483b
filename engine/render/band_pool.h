#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out numbered pieces of one job; the calling thread
// works too and returns when every piece is done. With one thread, or one
// piece, no other thread is woken and the pieces run in order on the caller.
//
// The caller waits only for pieces another thread has begun, never for a
// thread still waking up: on a busy machine a worker may get no processor for
// milliseconds, and the caller then simply draws its pieces itself. Pieces are
// claimed without a lock, so threads taking them never queue for one.
class BandPool {
 public:
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  void run(int pieces, const std::function<void(int piece)>& work);

 private:
  void runJob(int pieces, int offset, const std::function<void(int)>& work);
  void workerLoop();
  // Runs pieces of job `job` until none of it is left to claim.
  void takePieces(std::uint32_t job);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  // Guarded by the mutex: the job workers are woken for, and the end.
  std::uint32_t job_ = 0;
  bool stopping_ = false;
  // The job in hand: its number, piece count and next unclaimed piece in one
  // word, so that a thread late for one job can never claim a piece of the next.
  std::atomic<std::uint64_t> claims_{0};
  std::atomic<int> unfinished_{0};
  // Written before the job's claims are published, read only by a thread holding one of its pieces.
  const std::function<void(int)>* work_ = nullptr;
  int offset_ = 0;
};

}  // namespace engine
