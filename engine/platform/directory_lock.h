#pragma once

#include <string>

namespace engine {

// An advisory lock on a file in a directory, held while the object lives and
// released by the system when the process ends, however it ends. One process
// holds it at a time, so two copies of a program never share the directory.
class DirectoryLock {
 public:
  enum class Result {
    Held,
    // Another process holds it.
    Busy,
    // The lock file can be neither opened nor created (a read-only directory).
    Unavailable,
  };
  static constexpr const char* kFileName = ".instance.lock";

  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  // `why` says what went wrong when the result is Unavailable.
  Result acquire(const std::string& directory, std::string& why);

 private:
  int fd_ = -1;
};

}  // namespace engine
