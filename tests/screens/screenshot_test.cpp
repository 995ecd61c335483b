// Reference pictures of every screen this folder builds, on the four screens
// the layouts must hold on, reduced and compared as the support header says.
#include <gtest/gtest.h>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/renderer.h"
#include "screens/cover.h"
#include "screens/modal_layer.h"
#include "screens/setting.h"
#include "screens/start.h"
#include "screens/web_view.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/reference_image.h"

namespace {

// The closing slash matters, since capture() appends the file name directly.
const std::string kReferences = std::string(TENARAI_SOURCE_DIR) + "/tests/screens/reference/";

class ScreenshotTest : public ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Draws the scene as it stands without stepping it, so the caller must first bring the screen to
  // the wanted state. On 640x960, "settings" is compared with settings_640x960.png.
  void capture(const std::string& what) {
    director().drawScene();
    const auto [width, height] = GetParam();
    const std::string name = what + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    expectLooksLikeReference(director().renderer()->readPixels(), kReferences + name);
  }
  // Gives player 1 records for 60 characters and player -130 for 30, so the two differ in number
  // as well as in score.
  static void seedRecords() {
    for (int character = 1; character <= 60; ++character) {
      SaveData::saveInt(save_keys::attemptScore(1, character, 1), 70);
      SaveData::saveInt(save_keys::bestScore(1, character), 95);
    }
    for (int character = 1; character <= 30; ++character) {
      SaveData::saveInt(save_keys::attemptScore(-130, character, 1), 60);
      SaveData::saveInt(save_keys::bestScore(-130, character), 100);
    }
  }
};

// One run through the screens in a fixed order: the fresh title must be captured before
// seedRecords() fills the store, and is built anew afterwards.
TEST_P(ScreenshotTest, EveryScreen) {
  const auto [width, height] = GetParam();
  launch(width, height);
  director().step();
  capture("splash");

  Start* title = show<Start>(Start::createScene());
  capture("title_fresh");
  seedRecords();
  title = show<Start>(Start::createScene());
  capture("title_records");
  tap(itemWithTag(title, 0));
  capture("link_page");
  // An open page keeps taps from the title, so it is closed before the next icon is tapped.
  childrenOf<WebView>(title).front()->back(nullptr);
  setLanguage("ja");
  tap(itemWithTag(title, 2));
  capture("store_notice");
  setLanguage("en");

  Setting* settings = show<Setting>(Setting::createScene());
  capture("settings");
  for (const char* language : {"ja", "en"}) {
    // Set before the tap that opens the dialog; the settings screen beneath stays the one built in
    // English.
    setLanguage(language);
    tap(itemWithTag(settings, 1));
    capture(std::string("dialog_") + language);
    // Closed so that the next round's tap reaches the button again.
    childrenOf<ModalLayer>(settings).front()->menuCloseCallback(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(std::pair{640, 960}, std::pair{1080, 1920}, std::pair{1536, 2048},
                                           std::pair{1000, 1000}, std::pair{1080, 2400}, std::pair{1280, 800}),
                         [](const auto& info) {
                           // Names each case by its size, such as 1000x1000; test names allow only
                           // letters, digits and underscores.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
