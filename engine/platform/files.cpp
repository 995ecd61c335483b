/*
 * Finds and reads assets, and chooses and prepares the directory the game writes to. Asset names
 * go through fullPath, which tries the asset root and then the search paths below it; readText and
 * readBytes build on it. The writable directory is settled on first use unless set before, and
 * created on demand. The std::filesystem queries use the error_code overloads, so that a failed
 * one gives false rather than an exception.
 */
#include "engine/platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/platform/temporary_files.h"

#ifndef TENARAI_ASSET_ROOT
#define TENARAI_ASSET_ROOT "assets"
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {

// Lets callers join paths by plain concatenation. An empty directory stays empty, as a slash would
// turn it into the file system root.
std::string withSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

std::string defaultWritableDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "tenarai/";
  if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/tenarai/";
  return "./tenarai-data/";
}

}  // namespace

Files& Files::instance() {
  static Files files;
  return files;
}

Files::Files() {
  const char* root = std::getenv("TENARAI_ASSETS");
  assetRoot_ = withSlash(root && *root ? root : TENARAI_ASSET_ROOT);
}

void Files::setAssetRoot(const std::string& directory) { assetRoot_ = withSlash(directory); }

void Files::addSearchPath(const std::string& path) {
  // Compared with its slash, so "hd" and "hd/" count as one path.
  const std::string normalised = withSlash(path);
  for (const auto& existing : searchPaths_)
    if (existing == normalised) return;
  searchPaths_.push_back(normalised);
}

void Files::clearSearchPaths() { searchPaths_.clear(); }

std::string Files::fullPath(const std::string& name) const {
  if (name.empty()) return {};
  std::error_code error;
  // An absolute name bypasses the asset root and the search paths.
  if (name.front() == '/') return fs::is_regular_file(name, error) ? name : std::string();
  // A relative name stays inside the asset folders: one climbing out of them
  // (a texture named "../../etc/passwd" in a particle description) is not looked up.
  for (const auto& part : fs::path(name))
    if (part == "..") {
      // Whole components are compared, so a name such as "a..b.png" does not get here.
      log("files: the asset name %s leaves the asset folders and is not looked up",
          name.substr(0, 200).c_str());
      return {};
    }
  if (const std::string direct = assetRoot_ + name; fs::is_regular_file(direct, error)) return direct;
  // Tried in the order added, so the first path holding the name wins.
  for (const auto& path : searchPaths_) {
    const std::string candidate = assetRoot_ + path + name;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

std::string Files::readText(const std::string& name) const {
  const std::string path = fullPath(name);
  // A missing asset and an empty file look the same to the caller.
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> Files::readBytes(const std::string& name) const {
  const std::string text = readText(name);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool Files::exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool Files::remove(const std::string& path) {
  std::error_code error;
  return fs::remove(path, error);
}

std::string Files::writableDirectory() {
  if (writableDirectory_.empty()) writableDirectory_ = defaultWritableDirectory();
  std::error_code error;
  fs::create_directories(writableDirectory_, error);
  if (error)
    log("cannot create writable directory %s: %s", writableDirectory_.c_str(), error.message().c_str());
  // Runs once per directory set, on first use; setWritableDirectory rearms it. The path is
  // returned even when creation failed above.
  if (!writableDirectoryUsed_) {
    writableDirectoryUsed_ = true;
    removeStaleTemporaries(writableDirectory_);
  }
  return writableDirectory_;
}

void Files::setWritableDirectory(const std::string& directory) {
  writableDirectory_ = withSlash(directory);
  writableDirectoryUsed_ = false;
}

Files::DirectoryState Files::checkWritableDirectory(std::string& why) {
  if (writableDirectory_.empty()) writableDirectory_ = defaultWritableDirectory();
  std::error_code created, ignored;
  fs::create_directories(writableDirectory_, created);
  if (!fs::is_directory(writableDirectory_, ignored)) {
    // With its trailing slash, a path naming a regular file does not test as existing; parent_path
    // drops the slash, so "/a/b/" becomes "/a/b".
    const fs::path withoutSlash = fs::path(writableDirectory_).parent_path();
    why = fs::exists(withoutSlash, ignored) ? "not a directory"
                                            : "cannot be created (" + created.message() + ")";
    return DirectoryState::Unusable;
  }
  // Creating a file in a directory takes both write and search permission.
  if (::access(writableDirectory_.c_str(), W_OK | X_OK) != 0) {
    why = std::strerror(errno);
    return DirectoryState::ReadOnly;
  }
  return DirectoryState::Writable;
}

std::string Files::deviceLanguage() const {
  if (!languageOverride_.empty()) return languageOverride_;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale = value;
    if (locale == "C" || locale == "POSIX") return "en";
    // "pt_BR.UTF-8" gives "pt"; without a separator find_first_of returns npos and the whole value
    // is kept.
    return locale.substr(0, locale.find_first_of("_.@"));
  }
  return "en";
}

void Files::setDeviceLanguage(const std::string& code) { languageOverride_ = code; }

}  // namespace engine
