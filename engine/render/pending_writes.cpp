/*
 * Writes enter through submit, or through reserve and a later capture, and those with contents go
 * through enqueue to one queue, which the worker drains in run. pending_ counts the unfinished
 * writes of each normalised path, and waiters sleep on done_ until the path's entry is gone.
 * Captures, producers and disk work run with the mutex released, so a job or reservation is first
 * moved out of the shared containers. Bytes that could not be written go to unwritten_, which
 * retryUnwritten works through when the queue is empty.
 */
#include "engine/render/pending_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/temporary_files.h"

namespace engine {

PendingWrites& PendingWrites::instance() {
  static PendingWrites writes;
  return writes;
}

// The worker looks at stopping_ only once the queue is empty, so queued writes still finish before
// the join. Held writes get no further try here; finishAtExit has to run earlier for that.
PendingWrites::~PendingWrites() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Purely textual: "a/./b" and "a/x/../b" both become "a/b", but links are not resolved and a
// relative path never matches its absolute form.
std::string PendingWrites::key(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

void PendingWrites::submit(const std::string& path, Producer produce) {
  enqueue(path, std::move(produce), false);
}

void PendingWrites::enqueue(const std::string& path, Producer produce, bool alreadyCounted) {
  {
    std::lock_guard lock(mutex_);
    // A reserved write was counted by reserve; counting it twice would leave the path pending for
    // good and its waiters asleep.
    if (!alreadyCounted) ++pending_[key(path)];
    queue_.push_back({path, std::move(produce)});
    // Started by the first write, under the mutex so that two threads submitting at once cannot
    // both start it.
    if (!worker_.joinable()) worker_ = std::thread(&PendingWrites::run, this);
  }
  wake_.notify_one();
}

int PendingWrites::reserve(const std::string& path, Capture capture) {
  std::lock_guard lock(mutex_);
  ++pending_[key(path)];
  const int id = nextReservation_++;
  reservations_[id] = {path, std::move(capture), std::this_thread::get_id()};
  return id;
}

void PendingWrites::capture(int reservation) {
  Reservation taken;
  {
    std::lock_guard lock(mutex_);
    auto found = reservations_.find(reservation);
    // A wait on the reserving thread may already have captured this one, so a second call does
    // nothing.
    if (found == reservations_.end()) return;
    taken = std::move(found->second);
    reservations_.erase(found);
  }
  // The capture reads pixels back and may log: it runs unlocked.
  Producer produce = taken.capture ? taken.capture() : Producer();
  if (produce) {
    enqueue(taken.path, std::move(produce), true);
    return;
  }
  std::lock_guard lock(mutex_);
  const std::string name = key(taken.path);
  // The worker never sees this write, so its count is given back here. The entry must go at zero,
  // because waiters test for its presence, not its value.
  if (--pending_[name] == 0) pending_.erase(name);
  done_.notify_all();
}

void PendingWrites::captureOwnedReservations(const std::string* path) {
  // Ids are gathered first because capture locks the mutex itself and erases from reservations_.
  std::vector<int> owned;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, reservation] : reservations_)
      if (reservation.owner == std::this_thread::get_id() && (!path || key(reservation.path) == *path))
        owned.push_back(id);
  }
  // Waiting for a capture only this thread can run would never end.
  for (int id : owned) capture(id);
}

void PendingWrites::waitFor(const std::string& path) {
  PendingWrites& writes = instance();
  const std::string name = key(path);
  writes.captureOwnedReservations(&name);
  std::unique_lock lock(writes.mutex_);
  writes.done_.wait(lock, [&] { return !writes.pending_.contains(name); });
}

void PendingWrites::waitForAll() {
  captureOwnedReservations(nullptr);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return pending_.empty(); });
}

bool PendingWrites::isPending(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return pending_.contains(key(path));
}

unsigned PendingWrites::completedWrites(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = completed_.find(key(path));
  return found == completed_.end() ? 0 : found->second;
}

void PendingWrites::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    const auto ready = [&] { return stopping_ || retryAsked_ || !queue_.empty(); };
    // With nothing held the worker sleeps until woken; otherwise a timeout counts as a request to
    // retry.
    if (unwritten_.empty())
      wake_.wait(lock, ready);
    else if (!wake_.wait_for(lock, std::chrono::seconds(kRetrySeconds), ready))
      retryAsked_ = true;
    if (queue_.empty()) {
      if (stopping_) return;
      retryUnwritten(lock);
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::vector<std::uint8_t> bytes = job.produce();
    const bool written = !bytes.empty() && writeFileAtomically(job.path, bytes);
    // Whatever the producer holds is released before the lock is taken and before waiters hear
    // that the write is done.
    job.produce = nullptr;
    lock.lock();
    const std::string name = key(job.path);
    if (written) {
      ++completed_[name];
      // Older held bytes would otherwise be retried later and replace the newer file.
      unwritten_.forget(name);
      // The disk has room again.
      retryAsked_ = retryAsked_ || !unwritten_.empty();
    } else if (!bytes.empty() && pending_[name] == 1) {
      // Unless a newer write of the path is on its way.
      unwritten_.hold(name, std::move(bytes));
    }
    // Lowered last, so a woken waiter finds completed_ and unwritten_ already up to date.
    if (--pending_[name] == 0) pending_.erase(name);
    done_.notify_all();
  }
}

// Entered and left with the lock held, which is dropped around each disk write. New jobs wait
// until this returns, as the same thread runs them, so older held bytes cannot land on top of
// newer ones.
void PendingWrites::retryUnwritten(std::unique_lock<std::mutex>& lock) {
  retryAsked_ = false;
  while (!unwritten_.empty()) {
    UnwrittenFiles::File file = unwritten_.takeOldest();
    retrying_ = file.path;
    forgotWhileRetrying_ = false;
    lock.unlock();
    const bool written = writeFileAtomically(file.path, file.bytes);
    lock.lock();
    const std::string name = std::exchange(retrying_, {});
    done_.notify_all();
    if (written) {
      ++completed_[name];
      log("file write: %s written on another try", name.c_str());
      continue;
    }
    // One failure a try says the disk is still full; the rest wait for the next.
    if (!forgotWhileRetrying_ && !pending_.contains(name)) unwritten_.putBack(std::move(file));
    break;
  }
  done_.notify_all();
}

void PendingWrites::forget(const std::string& path) {
  std::unique_lock lock(mutex_);
  const std::string name = key(path);
  unwritten_.forget(name);
  if (retrying_ != name) return;
  // The file being tried is no longer in unwritten_, so this flag is what keeps a failed try from
  // being put back.
  forgotWhileRetrying_ = true;
  done_.wait(lock, [&] { return retrying_ != name; });
}

std::vector<std::string> PendingWrites::finishAtExit() {
  waitForAll();
  std::unique_lock lock(mutex_);
  if (!unwritten_.empty()) {
    retryAsked_ = true;
    wake_.notify_one();
    // The worker clears retryAsked_ and sets retrying_ without unlocking in between, and likewise
    // moves from one file to the next, so both are idle only when the whole pass has ended.
    done_.wait(lock, [&] { return !retryAsked_ && retrying_.empty(); });
  }
  std::vector<std::string> lost = unwritten_.takeLost();
  if (lost.empty()) return lost;
  // With 14 lost files the line names 12 and ends in "and 2 more"; the returned list has all 14.
  constexpr std::size_t kNamed = 12;
  std::string names;
  for (std::size_t i = 0; i < lost.size() && i < kNamed; ++i) names += (i ? ", " : "") + lost[i];
  if (lost.size() > kNamed) names += ", and " + std::to_string(lost.size() - kNamed) + " more";
  log("file write: %zu %s could not be written and %s lost: %s", lost.size(),
      lost.size() == 1 ? "file" : "files", lost.size() == 1 ? "is" : "are", names.c_str());
  return lost;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Beside the target, since rename cannot move a file across file systems.
  const std::string temporary = temporaryNameFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("file write: cannot create %s: %s", temporary.c_str(), std::strerror(errno));
    return false;
  }
  std::size_t written = 0;
  // One call may take only part: if 4096 of 10000 bytes go, the next starts at offset 4096 with
  // 5904 left. An error other than an interruption leaves the total short, which fails the check
  // below.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the name points at it, or a crash could
  // leave a complete-looking name over an empty file.
  const bool complete = written == bytes.size() && ::fsync(fd) == 0;
  // Saved because close may change errno.
  const int error = errno;
  ::close(fd);
  if (!complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
    log("file write: cannot write %s: %s", path.c_str(), std::strerror(complete ? errno : error));
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename lives in the directory; until that is on disk a crash can bring the old file back.
  const std::filesystem::path target(path);
  // A bare file name has no parent part, so its directory is the current one.
  const std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
  if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
