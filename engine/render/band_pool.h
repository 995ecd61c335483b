#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out numbered pieces of one job; the calling thread
// works too and returns when every piece is done. With one thread no other
// thread is started and the pieces run in order on the caller.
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
  void takePieces();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* work_ = nullptr;
  int pieces_ = 0;
  std::atomic<int> next_{0};
  int busyWorkers_ = 0;
  unsigned long long job_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
