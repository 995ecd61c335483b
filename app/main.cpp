// Desktop entry point: a window with the mouse as a finger, or a scripted
// headless session that writes screenshots.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/asset_root.h"
#include "app/build_info.h"
#include "app/command_line.h"
#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/native_launcher.h"
#include "engine/base/random_source.h"
#include "engine/platform/directory_lock.h"
#include "engine/platform/files.h"
#include "engine/runner/desktop_runner.h"
#include "engine/runner/headless_driver.h"
#include "engine/ui/web_view.h"

namespace {

// The teacher's round stamp of the best grade stands for the game on the desktop.
constexpr const char* kWindowIcon = "stamp/stamp1.png";

// One running game per data directory: two would each keep what they loaded
// and overwrite each other's saves. False (the reason printed) when the game
// must not start.
bool claimDataDirectory(engine::DirectoryLock& lock) {
  engine::Files& files = engine::Files::instance();
  std::string why;
  const auto state = files.checkWritableDirectory(why);
  const std::string directory = files.writableDirectory();
  if (state == engine::Files::DirectoryState::Unusable) {
    std::fprintf(stderr, "tenarai: data directory %s is unusable: %s\n", directory.c_str(), why.c_str());
    return false;
  }
  // A read-only directory draws a warning but does not stop the game; the lock is still tried
  // afterwards.
  if (state == engine::Files::DirectoryState::ReadOnly)
    std::fprintf(stderr,
                 "tenarai: data directory %s is read-only (%s): records are shown, but nothing saved "
                 "from now on will last\n",
                 directory.c_str(), why.c_str());
  // Busy is the one result that refuses the start; any other lets the game go on.
  if (lock.acquire(directory, why) == engine::DirectoryLock::Result::Busy) {
    std::fprintf(stderr, "tenarai: another copy of the game is running on data directory %s\n",
                 directory.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 2 when the options, assets, display, data directory or script prevent a start, and 1
// when a headless game does not launch or its script run fails. Help, version and a successful
// headless run return 0; a window session returns what runInWindow gives.
int main(int argc, char** argv) {
  std::string error;
  const auto options = parseCommandLine(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "tenarai: %s\n", error.c_str());
    printUsage(stderr);
    return 2;
  }
  // Help and version are answered before assets or the data directory are looked at, so they work
  // without either. Help wins when both are given.
  if (options->help) {
    printUsage(stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%s\n", build_info::versionLine());
    return 0;
  }
  engine::Files& files = engine::Files::instance();
  // Must come before claimDataDirectory, which checks and locks whichever directory `files` names
  // at that moment.
  if (options->dataDirectory) files.setWritableDirectory(*options->dataDirectory);
  if (options->assetRoot) {
    files.setAssetRoot(*options->assetRoot);
  } else if (!findAssetsBesideExecutable(files, error)) {
    std::fprintf(stderr, "tenarai: %s\n", error.c_str());
    return 2;
  }
  if (options->language) files.setDeviceLanguage(*options->language);
  // Declared here rather than inside claimDataDirectory so that the lock object lives until main
  // returns, through the whole session.
  engine::DirectoryLock lock;
  // Seeded before the application object and the first scene are made, so that random choices made
  // while they start up follow from the seed too.
  engine::RandomSource::instance().seed(options->seed.value_or(
      options->headless ? engine::RandomSource::kDefaultSeed : engine::RandomSource::freshSeed()));

  if (!options->headless) {
    // Tested before the data directory is claimed, so a start without a display takes no lock.
    if (!engine::displayAvailable()) {
      std::fprintf(stderr, "tenarai: no display found; set DISPLAY or run with --headless --script FILE\n");
      return 2;
    }
    if (!claimDataDirectory(lock)) return 2;
    // This writes to the save data, so it waits until the directory is claimed. It must also
    // precede the launch, during which GameApp asks createFirstScene for its scene.
    if (options->practiceCharacter != 0) openPracticeFirst(options->player, options->practiceCharacter);
    // Only a real window may start the user's browser; headless runs record pages.
    engine::WebView::setBackend(
        std::make_shared<engine::HostWebBackend>([]() -> engine::Host& { return NativeLauncher::host(); }));
    // gameApp() is null until this has run, and the call below dereferences it.
    nativeApplicationInit();
    return engine::runInWindow(
        *gameApp(), {"Tenarai", options->width, options->height, options->fullScreen, kWindowIcon});
  }

  // The script is read and parsed before the data directory is claimed and the output folder made,
  // so a bad script leaves both alone.
  const auto text = readScriptFile(options->script, error);
  if (!text) {
    std::fprintf(stderr, "tenarai: cannot read script %s: %s\n", options->script.c_str(), error.c_str());
    return 2;
  }
  const auto script = engine::HeadlessDriver::parse(*text, error);
  if (!script) {
    std::fprintf(stderr, "tenarai: %s: %s\n", options->script.c_str(), error.c_str());
    return 2;
  }
  if (!claimDataDirectory(lock)) return 2;
  std::error_code ignored;
  // A failure to make the folder does not end the program here; the session is launched all the
  // same.
  std::filesystem::create_directories(options->outputDirectory, ignored);
  if (options->practiceCharacter != 0) openPracticeFirst(options->player, options->practiceCharacter);

  nativeApplicationInit();
  engine::HeadlessDriver driver(options->width, options->height);
  if (!driver.launch(*gameApp())) {
    std::fprintf(stderr, "tenarai: the game did not start\n");
    return 1;
  }
  return driver.run(*script, options->outputDirectory) ? 0 : 1;
}
