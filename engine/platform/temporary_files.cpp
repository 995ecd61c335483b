/*
 * Names temporary files after the process that writes them, and uses that name later to delete
 * those whose writer is gone. temporaryNameFor and writerOf must agree on the format.
 */
#include "engine/platform/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>

#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr std::string_view kMarker = ".part-";

// The process id in a name of ours, or 0 when the name is not one.
pid_t writerOf(const std::string& name) {
  // ".save.json.part-4321-7" gives 4321, while a trailing "x" or a missing counter gives 0, so
  // files with similar names are left alone.
  if (name.size() < 2 || name.front() != '.') return 0;
  // Searched from the end, since the target's own name may contain the marker.
  const std::size_t marker = name.rfind(kMarker);
  if (marker == std::string::npos || marker < 2) return 0;
  const char* first = name.data() + marker + kMarker.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  const auto [dash, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || pid <= 0 || dash == last || *dash != '-') return 0;
  unsigned counter = 0;
  const auto [end, counterError] = std::from_chars(dash + 1, last, counter);
  if (counterError != std::errc() || end != last) return 0;
  return pid;
}

// Signal 0 delivers nothing and only checks that the process exists. An error other than ESRCH,
// such as EPERM for another user's process, counts as running, so its file is kept.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string temporaryNameFor(const std::string& path) {
  // Atomic, so threads writing the same target at once get different names.
  static std::atomic<unsigned> counter{0};
  const fs::path target(path);
  return (target.parent_path() / ("." + target.filename().string() + std::string(kMarker) +
                                  std::to_string(::getpid()) + "-" + std::to_string(counter++)))
      .string();
}

int removeStaleTemporaries(const std::string& directory) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t writer = writerOf(entry->path().filename().string());
    std::error_code ignored;
    // Our own files are skipped because another thread may still be writing one.
    if (writer == 0 || writer == ::getpid() || isRunning(writer) || !entry->is_regular_file(ignored))
      continue;
    if (fs::remove(entry->path(), ignored)) ++removed;
  }
  if (removed > 0) log("files: removed %d unfinished temporary files in %s", removed, directory.c_str());
  return removed;
}

}  // namespace engine
