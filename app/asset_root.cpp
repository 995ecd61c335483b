/*
 * Looks for the asset folder relative to the running executable, the installed place first and the
 * build's second, and hands the first that holds the English strings file to `files`.
 */
#include "app/asset_root.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/files.h"

namespace fs = std::filesystem;

bool findAssetsBesideExecutable(engine::Files& files, std::string& error) {
  // A non-empty TENARAI_ASSETS ends the search with success and leaves `files` untouched; a
  // variable set to nothing counts as unset.
  if (const char* root = std::getenv("TENARAI_ASSETS"); root && *root) return true;
  std::error_code failed;
  const fs::path executable = fs::read_symlink("/proc/self/exe", failed);
  if (failed) {
    error = "cannot tell where the executable is: " + failed.message();
    return false;
  }
  const fs::path folder = executable.parent_path();
  const fs::path installed = (folder / TENARAI_INSTALLED_ASSETS).lexically_normal();
  const fs::path built = folder / "assets";
  for (const fs::path& candidate : {installed, built}) {
    // Taken only with the game's strings in it, so a stray folder of that name is passed over.
    if (fs::is_regular_file(candidate / "en.lproj" / "Localizable.strings", failed)) {
      files.setAssetRoot(candidate.string());
      return true;
    }
  }
  error = "the game's assets are in neither " + installed.string() + " nor " + built.string() +
          "; give --assets DIR";
  return false;
}
