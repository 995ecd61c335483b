/*
 * Matches the picture files in a folder against the stored attempts, then deletes or moves those
 * that do not belong there. tidyAttemptPictures first collects the files whose names parse, then
 * asks fateOf about each one and acts on the answer. The store is read but not changed. Pictures
 * moved in one run share one folder, whose name is chosen when the first of them turns up.
 */
#include "app/attempt_pictures.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/records.h"
#include "app/save_keys.h"
#include "engine/platform/log.h"
#include "engine/store/key_value_store.h"

namespace fs = std::filesystem;

namespace {

struct PictureName {
  int player = 0, character = 0, attempt = 0;
};

// Only names the game itself makes: "paper<player>_<character>_<attempt>.png".
bool parse(const std::string& name, PictureName& picture) {
  char tail = 0;
  if (std::sscanf(name.c_str(), "paper%d_%d_%d.pn%c", &picture.player, &picture.character, &picture.attempt,
                  &tail) != 4)
    return false;
  // sscanf stops after its fourth item, so "paper1_5_2.png.bak" gets this far too; building the
  // name again from the three numbers and comparing it whole refuses that.
  return attemptPictureName(picture.player, picture.character, picture.attempt) == name;
}

std::string asideFolder(const engine::KeyValueStore& store, const std::string& directory) {
  if (!store.setAsideAs().empty()) return store.setAsideAs() + "-pictures";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return directory + "pictures-aside-" + stamp;
}

enum class Fate { Keep, Remove, SetAside };

Fate fateOf(const engine::KeyValueStore& store, const PictureName& picture, fs::file_type type) {
  // This comes before the count is looked up: a store that has just lost its records could answer
  // with neither count nor score, and the pictures would be removed.
  if (type != fs::file_type::regular || !store.setAsideAs().empty()) return Fate::SetAside;
  const engine::StoredValue* count = store.find(save_keys::attemptCount(picture.player, picture.character));
  // With a stored count of 3, attempts 1 to 3 are kept and 0 or 4 is removed. A count of another
  // type gives null and falls through to the score.
  if (const auto* attempts = count ? std::get_if<std::int32_t>(count) : nullptr)
    return picture.attempt >= 1 && picture.attempt <= *attempts ? Fate::Keep : Fate::Remove;
  // No readable count: the picture is worth keeping only if its attempt left records.
  return store.contains(save_keys::attemptScore(picture.player, picture.character, picture.attempt))
             ? Fate::SetAside
             : Fate::Remove;
}

}  // namespace

PictureTidy tidyAttemptPictures(const engine::KeyValueStore& store, const std::string& directory) {
  PictureTidy done;
  if (!store.isWritable()) return done;
  std::vector<std::pair<fs::path, PictureName>> pictures;
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
    PictureName picture;
    if (parse(entry->path().filename().string(), picture)) pictures.emplace_back(entry->path(), picture);
  }
  // The listing is finished before anything is moved or deleted, since changing a folder while
  // iterating over it leaves open which entries still show up.
  for (const auto& [path, picture] : pictures) {
    std::error_code failed;
    const Fate fate = fateOf(store, picture, fs::symlink_status(path, failed).type());
    if (fate == Fate::Remove && fs::remove(path, failed)) ++done.removed;
    if (fate != Fate::SetAside) continue;
    if (done.asideIn.empty()) done.asideIn = asideFolder(store, directory);
    // An existing folder is no error here. If it cannot be made, the rename fails, and the picture
    // stays where it was, uncounted.
    fs::create_directories(done.asideIn, failed);
    fs::rename(path, fs::path(done.asideIn) / path.filename(), failed);
    if (!failed) ++done.setAside;
  }
  if (done.removed > 0) engine::log("records: %d pictures of no stored attempt removed", done.removed);
  if (done.setAside > 0)
    engine::log("records: %d pictures whose records are gone or unreadable kept in %s", done.setAside,
                done.asideIn.c_str());
  return done;
}
