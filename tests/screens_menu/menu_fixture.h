#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "screens/menu_page.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/game_test.h"

// The game's own assets, a fresh store in a temporary directory, silent
// audio and a host that records, on the engine's in-memory screen; the
// player chosen as the title leaves it.
class MenuTest : public testsupport::GameTest<EngineTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SaveData::saveInt(save_keys::player(), 1);  // as the title leaves it
  }

  // A fresh menu as the only scene.
  MenuPage* openMenu() {
    director().end();
    engine::Scene* scene = createMenuScene();
    EXPECT_NE(scene, nullptr);
    director().runWithScene(scene);
    // Sets the calls made while opening aside and leaves hostCalls_ empty; a second openMenu in
    // one test starts afresh.
    openingHostCalls_ = std::exchange(hostCalls_, {});
    // The cast is unchecked: it relies on the page being the scene's first child.
    return static_cast<MenuPage*>(scene->children().front());
  }

  static engine::Vec2 pixel(engine::Vec2 design) { return director().view()->designToPixels().apply(design); }
  void down(engine::Vec2 at, int id = 1) { director().touchBegan(id, pixel(at)); }
  void move(engine::Vec2 at, int id = 1) { director().touchMoved(id, pixel(at)); }
  void up(engine::Vec2 at, int id = 1) { director().touchEnded(id, pixel(at)); }
  void tap(engine::Vec2 at, int id = 1) { down(at, id), up(at, id); }

  // The host's calls, by the name the menu's tests know them by.
  std::vector<std::string>& hostCalls_ = host_.calls;
  std::vector<std::string> openingHostCalls_;
};
