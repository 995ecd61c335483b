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

#include "engine/render/unwritten_files.h"

namespace engine {

// Writes files on a worker thread so the frame loop never waits for encoding
// or the disk. Each file is written under a temporary name in its directory,
// synced and then renamed into place, so a reader sees the old file or the new
// one, never part of one. Writes run one at a time, in the order they were
// submitted; a reserved write takes its place when its contents are captured.
//
// A path is pending from the moment a write of it is reserved or submitted
// until its file is in place (or the write has failed and logged why): waiting
// for a pending path returns only once the file on disk is the one asked for.
//
// A write that fails with its bytes ready (a full disk) is held, the newest
// few of them (UnwrittenFiles), and tried again when the queue is idle after
// a later write succeeds, every kRetrySeconds, and by finishAtExit. A held
// write is not pending: the records that wait for a file follow its failure.
class PendingWrites {
 public:
  using Producer = std::function<std::vector<std::uint8_t>()>;
  // Runs on the thread that reserved the write and returns the producer of the
  // file's bytes, or an empty function when there is nothing to write.
  using Capture = std::function<Producer()>;

  static PendingWrites& instance();
  ~PendingWrites();

  // `produce` runs on the worker and returns the file's bytes; an empty result
  // writes nothing (the producer has logged why).
  void submit(const std::string& path, Producer produce);

  // A write whose contents are taken later on the calling thread (pixels read
  // back after the next drawn frame): the path is pending from now. The capture
  // runs at `capture(id)`, or earlier when the reserving thread waits for the path.
  int reserve(const std::string& path, Capture capture);
  void capture(int reservation);

  // Blocks until no write of `path` is reserved, queued or running. Loaders of
  // files the game itself writes call this first.
  static void waitFor(const std::string& path);
  // Blocks until nothing is pending, capturing this thread's reserved writes
  // first: the runners call it at exit and when the game goes to the background.
  void waitForAll();
  bool isPending(const std::string& path) const;
  // Completed writes of `path` so far: a copy read from the file is stale once this grows.
  unsigned completedWrites(const std::string& path) const;

  // Lets go of a held write of `path`, waiting out a try of it in progress, so
  // a caller that deletes the file next knows it stays deleted.
  void forget(const std::string& path);
  // What runs at shutdown: waits for everything pending, tries the held writes
  // once more and names those still unwritten (and those let go) in one log
  // line. They are then forgotten. Returns their paths.
  std::vector<std::string> finishAtExit();

  static constexpr int kRetrySeconds = 30;

 private:
  struct Job {
    std::string path;
    Producer produce;
  };
  struct Reservation {
    std::string path;
    Capture capture;
    std::thread::id owner;
  };

  PendingWrites() = default;
  void run();
  void enqueue(const std::string& path, Producer produce, bool alreadyCounted);
  void captureOwnedReservations(const std::string* path);
  static std::string key(const std::string& path);
  void retryUnwritten(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> queue_;
  std::map<int, Reservation> reservations_;
  int nextReservation_ = 1;
  std::map<std::string, int> pending_;
  std::map<std::string, unsigned> completed_;
  bool stopping_ = false;
  UnwrittenFiles unwritten_;
  bool retryAsked_ = false;
  std::string retrying_;
  bool forgotWhileRetrying_ = false;
  std::thread worker_;
};

// Writes `bytes` to `path` through a temporary file, fsync and rename(2), then
// syncs the directory so the new name survives a power cut. False (and one log
// line) on failure; the file at `path` is then left as it was.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace engine
