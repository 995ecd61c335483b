#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes files on a worker thread so the frame loop never waits for encoding
// or the disk. Each file is written under a temporary name in its directory and
// then renamed into place, so a reader sees the old file or the new one, never
// part of one. Writes run one at a time, in the order they were submitted.
class PendingWrites {
 public:
  static PendingWrites& instance();
  ~PendingWrites();

  // `produce` runs on the worker and returns the file's bytes; an empty result
  // writes nothing (the producer has logged why).
  void submit(const std::string& path, std::function<std::vector<std::uint8_t>()> produce);

  // Blocks until no write of `path` is queued or running. Loaders of files the
  // game itself writes call this first.
  static void waitFor(const std::string& path);
  void waitForAll();
  bool isPending(const std::string& path) const;

 private:
  struct Job {
    std::string path;
    std::function<std::vector<std::uint8_t>()> produce;
  };

  PendingWrites() = default;
  void run();
  static std::string key(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> queue_;
  std::map<std::string, int> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

// Writes `bytes` to `path` through a temporary file and rename(2). False (and
// one log line) on failure; the file at `path` is then left as it was.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace engine
