/*
 * Checks where page pictures are saved and how they are named. The folder is looked up through a
 * function standing in for the environment, so the process's own variables stay untouched, and the
 * naming asks another function which names are taken.
 */
#include "records/pictures_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/engine_widgets/test_support.h"

namespace {

TEST(PicturesFolderTest, TheEnvironmentThenTheUserDirsFileThenPicturesInHome) {
  testsupport::TempDir home("pictures_home");
  home.write(".config/user-dirs.dirs", "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  home.write("other/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
  home.write("bare/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  const std::string h = home.path().string();
  // Each case pairs an environment with the folder expected from it. Without XDG_CONFIG_HOME the
  // file is sought in .config under HOME, and an empty XDG_PICTURES_DIR counts as unset.
  const struct {
    std::map<std::string, std::string> environment;
    std::string folder;
  } cases[] = {
      {{{"XDG_PICTURES_DIR", "/media/p"}, {"HOME", h}}, "/media/p"},
      {{{"HOME", h}}, h + "/Bilder"},
      {{{"HOME", h}, {"XDG_CONFIG_HOME", h + "/other"}}, "/srv/photos"},
      // A pictures folder of the home folder itself is the desktop's way of keeping none.
      {{{"HOME", h}, {"XDG_CONFIG_HOME", h + "/bare"}}, h + "/Pictures"},
      {{{"HOME", h}, {"XDG_CONFIG_HOME", h + "/missing"}}, h + "/Pictures"},
      {{{"XDG_PICTURES_DIR", ""}, {"HOME", h}}, h + "/Bilder"},
  };
  for (const auto& c : cases) {
    const auto lookup = [&c](const char* name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(picturesFolder(lookup), c.folder);
  }
}

TEST(PicturesFolderTest, ASecondPictureOfTheSameDayGetsTheNextNumber) {
  std::set<std::string> taken;
  // Captures the set by reference, so the names assigned below are seen by the second call.
  const auto isTaken = [&taken](const std::string& name) { return taken.count(name) != 0; };
  EXPECT_EQ(pagePictureName(2, "2027-01-01", isTaken), "tenarai-2-2027-01-01.png");
  taken = {"tenarai-2-2027-01-01.png", "tenarai-2-2027-01-01-2.png"};
  EXPECT_EQ(pagePictureName(2, "2027-01-01", isTaken), "tenarai-2-2027-01-01-3.png");
}

}  // namespace
