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

// The first "<path>.damaged-<time>[-n]" that names no file yet, journals included.
std::string freeName(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp();
  std::error_code error;
  for (int attempt = 1;; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (!fs::exists(name, error) && !fs::exists(name + "-wal", error)) return name;
  }
}

}  // namespace

std::string moveDamagedFileAside(const std::string& path, std::string& error) {
  const std::string aside = freeName(path);
  std::error_code code;
  fs::rename(path, aside, code);
  if (code) {
    error = code.message();
    return {};
  }
  // The journals belong to the damaged file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

}  // namespace engine
