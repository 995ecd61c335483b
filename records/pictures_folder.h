#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where a copy of a record-book page goes: the user's pictures folder, as the
// desktop names it (XDG_PICTURES_DIR from the environment, else from the
// user-dirs.dirs file of the configuration folder), else ~/Pictures.
// `environment` answers a variable's value, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::string picturesFolder(const EnvironmentLookup& environment);
// The process's own environment.
std::optional<std::string> processEnvironment(const char* name);

// The name of a saved page: "tenarai-<player>-<date>.png", the player 1 or 2
// and the date as YYYY-MM-DD, with "-2", "-3"... before ".png" while `taken`
// says a name is in use.
std::string pagePictureName(int player, const std::string& date,
                            const std::function<bool(const std::string&)>& taken);
// Today's date in this device's time zone, as YYYY-MM-DD.
std::string localDate(std::int64_t secondsSince1970);

// What saving a page did: the file written, or why nothing was.
struct SavedPicture {
  bool saved = false;
  std::string path;    // the file, or the folder that could not be written
  std::string reason;  // empty when saved
};
// Writes the PNG bytes as a new file in `folder`, made first when missing.
SavedPicture savePagePicture(const std::string& folder, int player, const std::string& date,
                             const std::vector<std::uint8_t>& png);
