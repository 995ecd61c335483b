// Reference pictures of every screen this folder builds, on the four screens
// the layouts must hold on. They are stored at a quarter of the size along
// each side and compared with a small tolerance, so that a change of renderer
// needs only a regeneration: TENARAI_UPDATE_REFERENCES=1 rewrites them, and
// TENARAI_SCREENSHOT_DIR=DIR keeps the full-size frames in DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"
#include "screens/cover.h"
#include "screens/modal_layer.h"
#include "screens/setting.h"
#include "screens/start.h"
#include "screens/web_view.h"
#include "tests/screens/screen_fixture.h"

namespace {

// References are about 160 pixels wide, in 16 levels per channel: the paper's
// grain would otherwise make each file large, and the layout still shows.
constexpr int kReferenceWidth = 160;
constexpr int kLevelStep = 16;

engine::Image reduced(const engine::Image& full) {
  const int kReduction = std::max(1, full.width / kReferenceWidth);
  engine::Image small(full.width / kReduction, full.height / kReduction);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < kReduction; ++dy)
          for (int dx = 0; dx < kReduction; ++dx)
            sum += full.at(x * kReduction + dx, y * kReduction + dy)[channel];
        const int mean = sum / (kReduction * kReduction);
        small.at(x, y)[channel] =
            static_cast<std::uint8_t>(std::min(255, (mean + kLevelStep / 2) / kLevelStep * kLevelStep));
      }
  return small;
}

// Close enough: on average within 3 of 255, and no more than 1 % of the
// pixels off by more than 40 in some channel.
void expectLooksLike(const engine::Image& image, const std::string& name) {
  const std::string path = std::string(TENARAI_SOURCE_DIR) + "/tests/screens/reference/" + name;
  if (std::getenv("TENARAI_UPDATE_REFERENCES")) {
    const auto png = engine::encodePng(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const engine::Image reference = engine::decodeImageFile(path);
  ASSERT_FALSE(reference.empty()) << "missing reference " << path;
  ASSERT_EQ(reference.width, image.width) << name;
  ASSERT_EQ(reference.height, image.height) << name;
  long long total = 0;
  std::size_t far = 0;
  const std::size_t pixels = image.pixels.size() / 4;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      const int difference = std::abs(image.pixels[p * 4 + c] - reference.pixels[p * 4 + c]);
      total += difference;
      worst = std::max(worst, difference);
    }
    far += worst > 40;
  }
  EXPECT_LE(static_cast<double>(total) / static_cast<double>(image.pixels.size()), 3.0) << name;
  EXPECT_LE(far, pixels / 100) << name;
}

class ScreenshotTest : public ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // With TENARAI_SCREENSHOT_DIR set, the full-size frames are written there too, to be looked at.
  void capture(const std::string& what) {
    director().drawScene();
    const auto [width, height] = GetParam();
    const std::string name = what + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    const engine::Image frame = director().renderer()->readPixels();
    if (const char* directory = std::getenv("TENARAI_SCREENSHOT_DIR")) {
      const auto png = engine::encodePng(frame);
      std::ofstream(std::string(directory) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    expectLooksLike(reduced(frame), name);
  }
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
  childrenOf<WebView>(title).front()->back(nullptr);
  setLanguage("ja");
  tap(itemWithTag(title, 2));
  capture("store_notice");
  setLanguage("en");

  Setting* settings = show<Setting>(Setting::createScene());
  capture("settings");
  for (const char* language : {"ja", "en"}) {
    setLanguage(language);
    tap(itemWithTag(settings, 1));
    capture(std::string("dialog_") + language);
    childrenOf<ModalLayer>(settings).front()->menuCloseCallback(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(std::pair{640, 960}, std::pair{1080, 1920}, std::pair{1536, 2048},
                                           std::pair{1000, 1000}, std::pair{1280, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
