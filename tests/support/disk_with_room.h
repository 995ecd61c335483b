#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While alive, no file the process writes grows past `bytes`, as on a disk
// that is nearly full: a write past that fails (EFBIG) instead of ending the
// process. It holds for every thread, so a test holds it only around the
// writes it means to fail.
class DiskWithRoomFor {
 public:
  explicit DiskWithRoomFor(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~DiskWithRoomFor() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  DiskWithRoomFor(const DiskWithRoomFor&) = delete;
  DiskWithRoomFor& operator=(const DiskWithRoomFor&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace testsupport
