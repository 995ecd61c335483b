#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/stored_value.h"

namespace engine {

// Store writes that must wait for a file the program is writing elsewhere (an
// attempt's records wait for its picture), committed on a thread of their own
// in the order they were handed over. While any is waiting, later writes are
// queued behind it, so no write overtakes an older one.
class DeferredCommits {
 public:
  using Entries = std::vector<std::pair<std::string, StoredValue>>;
  // Writes the entries in one transaction; false, with why, when they did not land.
  using Writer = std::function<bool(const Entries&, std::string& why)>;

  explicit DeferredCommits(Writer writer) : writer_(std::move(writer)) {}
  DeferredCommits(const DeferredCommits&) = delete;
  DeferredCommits& operator=(const DeferredCommits&) = delete;
  ~DeferredCommits();

  // `awaited` may be empty: the entries then only keep their place in line.
  void hand(std::string awaited, Entries entries);
  // True while some handed write has not been committed or given up.
  bool busy() const;
  // True when some handed write failed and its keys have not been taken yet.
  bool hasFailures() const;
  // Files some handed write still waits for, the one being committed included.
  std::vector<std::string> awaitedFiles() const;
  // Blocks until every handed write is done.
  void drain();
  // The keys of handed writes that did not land since the last call, with why.
  std::vector<std::string> takeFailures(std::string& why);

 private:
  struct Job {
    std::string awaited;
    Entries entries;
  };
  void run();

  Writer writer_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool running_ = false;
  std::string runningAwaits_;
  bool stopping_ = false;
  std::vector<std::string> failedKeys_;
  std::string failure_;
  std::thread worker_;
};

}  // namespace engine
