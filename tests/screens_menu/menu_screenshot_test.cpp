#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "tests/screens_menu/menu_fixture.h"
#include "tests/screens_menu/reduced_reference.h"

namespace {

const std::string kReferences = std::string(TENARAI_SOURCE_DIR) + "/tests/screens_menu/reference/";

class MenuScreenshotTest : public MenuTest {
 protected:
  engine::Image frame(int factor) {
    director().drawScene();
    return reduced(director().renderer()->readPixels(), factor);
  }
};

// The menu as it opens (hiragana and katakana) and scrolled to its foot (the
// kanji), on the narrow, tall, tablet and square screens.
TEST_F(MenuScreenshotTest, TopAndKanjiOnEveryScreen) {
  struct Screen {
    int width, height, reduction;
  };
  for (const auto& [width, height, reduction] :
       {Screen{640, 960, 4}, Screen{1080, 1920, 8}, Screen{1536, 2048, 8}, Screen{1000, 1000, 6}}) {
    useScreen(width, height);
    MenuPage* page = openMenu();
    const std::string screen = std::to_string(width) + "x" + std::to_string(height);
    expectCloseToReference(frame(reduction), kReferences + "menu_top_" + screen + ".png");
    page->scrollView()->setContainerPosition({0, 0});
    expectCloseToReference(frame(reduction), kReferences + "menu_kanji_" + screen + ".png");
  }
}

}  // namespace
