/*
 * Queues failed writes with the oldest in front: hold appends, retries are taken from the front,
 * and what is pushed out leaves only its path in letGo_ for takeLost to report.
 */
#include "engine/render/unwritten_files.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {

void UnwrittenFiles::hold(std::string path, std::vector<std::uint8_t> bytes) {
  // New bytes also take the path off the lost list.
  forget(path);
  held_.push_back({std::move(path), std::move(bytes)});
  if (held_.size() <= kHeld) return;
  log("file write: %s is no longer held for another try (%zu newer ones are); it is lost",
      held_.front().path.c_str(), kHeld);
  letGo_.push_back(std::move(held_.front().path));
  held_.pop_front();
}

void UnwrittenFiles::forget(const std::string& path) {
  std::erase_if(held_, [&](const File& file) { return file.path == path; });
  std::erase(letGo_, path);
}

UnwrittenFiles::File UnwrittenFiles::takeOldest() {
  // The queue must not be empty; check empty() first.
  File file = std::move(held_.front());
  held_.pop_front();
  return file;
}

std::vector<std::string> UnwrittenFiles::takeLost() {
  std::vector<std::string> lost = std::move(letGo_);
  letGo_.clear();
  for (File& file : held_) lost.push_back(std::move(file.path));
  held_.clear();
  return lost;
}

}  // namespace engine
