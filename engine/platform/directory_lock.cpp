/*
 * Guards a directory with an exclusive flock on a file inside it. The lock lasts as long as the
 * descriptor stays open, so the destructor only closes it and leaves the file in place.
 */
#include "engine/platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::Result DirectoryLock::acquire(const std::string& directory, std::string& why) {
  if (fd_ >= 0) return Result::Held;
  const std::string path = directory + (directory.empty() || directory.back() == '/' ? "" : "/") + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock file left in a directory that has since become read-only still locks.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    why = std::strerror(errno);
    return Result::Unavailable;
  }
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    why = std::strerror(errno);
    ::close(fd);
    return busy ? Result::Busy : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace engine
