/*
 * Chooses a folder for a page picture, gives the picture an unused name and writes it there. The
 * folder comes from the first source that yields one: environment, configuration file, then a
 * fixed default. Environment and name checks are passed in as functions, so those choices do not
 * depend on the real system. Saving reports failures in its result, with the reason as text.
 */
#include "records/pictures_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// A value of user-dirs.dirs: "$HOME/Pictures" or an absolute path, quoted.
std::optional<std::string> fromUserDirs(const std::string& file, const std::string& home) {
  // A file that cannot be opened gives no lines and so ends as no answer.
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    // The key must start the line, so commented-out entries do not match. The first match decides,
    // even when its value is refused.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With a home of /home/a, "$HOME/Pictures" becomes "/home/a/Pictures".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A folder of "$HOME/" alone means the desktop keeps no pictures folder.
    if (value.empty() || value.front() != '/' || value == home || value == home + "/") return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string picturesFolder(const EnvironmentLookup& environment) {
  // A variable set to nothing counts as unset.
  if (auto named = environment("XDG_PICTURES_DIR"); named && !named->empty()) return *named;
  const std::string home = environment("HOME").value_or("");
  const auto configured = environment("XDG_CONFIG_HOME");
  const std::string config = configured && !configured->empty() ? *configured : home + "/.config";
  if (auto fromFile = fromUserDirs(config + "/user-dirs.dirs", home)) return *fromFile;
  return home + "/Pictures";
}

std::string pagePictureName(int player, const std::string& date,
                            const std::function<bool(const std::string&)>& taken) {
  const std::string stem = "tenarai-" + std::to_string(player) + "-" + date;
  std::string name = stem + ".png";
  // The first copy is already number 2; the loop ends only when `taken` answers false.
  for (int copy = 2; taken(name); ++copy) name = stem + "-" + std::to_string(copy) + ".png";
  return name;
}

std::string localDate(std::int64_t secondsSince1970) {
  const auto moment = static_cast<std::time_t>(secondsSince1970);
  std::tm parts{};
  // This text stays as the answer when the conversion below fails.
  char text[16] = "1970-01-01";
  if (localtime_r(&moment, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

SavedPicture savePagePicture(const std::string& folder, int player, const std::string& date,
                             const std::vector<std::uint8_t>& png) {
  namespace fs = std::filesystem;
  std::error_code error;
  // With an error code given, a folder that already exists is no failure and a refused one does
  // not throw.
  fs::create_directories(folder, error);
  if (error) return {false, folder, error.message()};
  const std::string name = pagePictureName(player, date, [&folder](const std::string& candidate) {
    // If the check itself fails, exists answers false and the name counts as free.
    std::error_code ignored;
    return fs::exists(fs::path(folder) / candidate, ignored);
  });
  const std::string path = (fs::path(folder) / name).string();
  std::ofstream out(path, std::ios::binary);
  if (!out) return {false, folder, std::strerror(errno)};
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the last bytes, so a write error that shows only then is caught by the test
  // below.
  out.close();
  if (png.empty() || !out) {
    // Removes the empty or partial file, so that a failed save leaves no broken picture.
    fs::remove(path, error);
    return {false, folder, png.empty() ? "nothing to save" : "the file could not be written"};
  }
  return {true, path, ""};
}
