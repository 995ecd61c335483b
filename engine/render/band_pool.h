#pragma once

#include <condition_variable>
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
// milliseconds, and the caller then simply draws its pieces itself.
class BandPool {
 public:
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  void run(int pieces, const std::function<void(int piece)>& work);

 private:
  void workerLoop();
  // Runs pieces of job `job` until none of it is left to claim.
  void takePieces(unsigned long long job);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  // The job in hand, all guarded by the mutex.
  const std::function<void(int)>* work_ = nullptr;
  unsigned long long job_ = 0;
  int pieces_ = 0;
  int next_ = 0;
  int unfinished_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
