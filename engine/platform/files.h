#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where assets are found and where the game may write. One per process.
//
// A relative name is looked up at the asset root first, then under each search
// path in the order they were added. An absolute path is used as it stands.
class Files {
 public:
  static Files& instance();

  void setAssetRoot(const std::string& directory);
  const std::string& assetRoot() const { return assetRoot_; }

  // Appended behind the paths already present; a path already present is ignored.
  void addSearchPath(const std::string& path);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  void clearSearchPaths();

  // Full path of an existing file, or empty when nothing matches.
  std::string fullPath(const std::string& name) const;

  // Whole file contents; empty when the file is missing or unreadable.
  std::string readText(const std::string& name) const;
  std::vector<std::uint8_t> readBytes(const std::string& name) const;

  static bool exists(const std::string& path);
  static bool remove(const std::string& path);

  // Directory the game may write to, with a trailing '/'; created on first use,
  // when unfinished temporary files that killed writers left in it are removed.
  // Default: $XDG_DATA_HOME/tenarai (or ~/.local/share/tenarai).
  std::string writableDirectory();
  void setWritableDirectory(const std::string& directory);

  enum class DirectoryState { Writable, ReadOnly, Unusable };
  // Creates the writable directory when missing and tells whether files can be
  // made in it; `why` says what is wrong when it is not Writable.
  DirectoryState checkWritableDirectory(std::string& why);

  // Two-letter language code of the device ("ja", "en", ...), taken from the
  // locale environment unless overridden.
  std::string deviceLanguage() const;
  void setDeviceLanguage(const std::string& code);

 private:
  Files();

  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  std::string writableDirectory_;
  bool writableDirectoryUsed_ = false;
  std::string languageOverride_;
};

}  // namespace engine
