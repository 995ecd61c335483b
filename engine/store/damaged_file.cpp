#include "engine/store/damaged_file.h"

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool present(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// The first "<path>.damaged-<time>[-n]" that names no file yet, journals included.
std::string freeName(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp();
  for (int attempt = 1;; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (!present(name) && !present(name + "-wal") && !present(name + "-shm")) return name;
  }
}

}  // namespace

std::string moveDamagedFileAside(const std::string& path, std::string& error) {
  const std::string aside = freeName(path);
  std::error_code code;
  // Links are moved, never followed: a dangling one is there all the same.
  if (present(path)) fs::rename(path, aside, code);
  if (code) {
    error = code.message();
    return {};
  }
  // The journals belong to the damaged file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!present(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, code);
    if (code) {
      error = code.message();
      return {};
    }
  }
  return aside;
}

}  // namespace engine
