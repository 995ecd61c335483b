/*
 * Commits handed-over writes one at a time, oldest first, on a worker thread that starts with the
 * first job. hand() queues a job and wakes run(), which waits for the job's file, calls the writer
 * and keeps the keys of a failed write for takeFailures(). One mutex guards the queue, the flags
 * and the failure list; it is released while a job waits and writes.
 */
#include "engine/store/deferred_commits.h"

#include "engine/render/pending_writes.h"
#include "engine/store/stop_point.h"

namespace engine {

// run() returns only on an empty queue, so the join lasts until the jobs still queued are done.
DeferredCommits::~DeferredCommits() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DeferredCommits::hand(std::string awaited, Entries entries) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(awaited), std::move(entries)});
    if (!worker_.joinable()) worker_ = std::thread(&DeferredCommits::run, this);
  }
  wake_.notify_one();
}

bool DeferredCommits::busy() const {
  std::lock_guard lock(mutex_);
  return running_ || !queue_.empty();
}

bool DeferredCommits::hasFailures() const {
  std::lock_guard lock(mutex_);
  return !failedKeys_.empty();
}

std::vector<std::string> DeferredCommits::awaitedFiles() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> files;
  if (!runningAwaits_.empty()) files.push_back(runningAwaits_);
  for (const Job& job : queue_)
    if (!job.awaited.empty()) files.push_back(job.awaited);
  return files;
}

void DeferredCommits::drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return !running_ && queue_.empty(); });
}

// Keys add up over failed jobs, but the one reason given is the latest job's.
std::vector<std::string> DeferredCommits::takeFailures(std::string& why) {
  std::lock_guard lock(mutex_);
  why = failure_;
  return std::exchange(failedKeys_, {});
}

void DeferredCommits::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking: the job has left the queue, and busy() and drain() must still count
    // it.
    running_ = true;
    runningAwaits_ = job.awaited;
    lock.unlock();
    // The file is in place, or its write has failed and said so: either way
    // the records follow, as records without a picture beat no records.
    if (!job.awaited.empty()) PendingWrites::waitFor(job.awaited);
    stopPoint("records-after-picture");
    std::string why;
    const bool written = writer_(job.entries, why);
    lock.lock();
    if (!written) {
      failure_ = why;
      for (auto& entry : job.entries) failedKeys_.push_back(std::move(entry.first));
    }
    running_ = false;
    runningAwaits_.clear();
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
