#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// Files whose write failed with their bytes ready (a full disk, say), held to
// be written again once there is room. Memory is bounded: only the newest few
// are held, and a file let go for a newer one is logged and counted as lost.
// Not synchronised: its owner guards it.
class UnwrittenFiles {
 public:
  static constexpr std::size_t kHeld = 8;

  struct File {
    std::string path;
    std::vector<std::uint8_t> bytes;
  };

  // Holds `bytes` as the latest contents of `path`, in place of any held before.
  void hold(std::string path, std::vector<std::uint8_t> bytes);
  // Lets go of `path` without writing it: its contents are no longer wanted.
  void forget(const std::string& path);
  bool empty() const { return held_.empty(); }
  // The oldest held file, taken out to be written again.
  File takeOldest();
  // A file taken out whose write failed again, held as the oldest once more.
  void putBack(File file) { held_.push_front(std::move(file)); }
  // The paths held and those let go, then nothing is held or lost any more.
  std::vector<std::string> takeLost();

 private:
  std::deque<File> held_;
  std::vector<std::string> letGo_;
};

}  // namespace engine
