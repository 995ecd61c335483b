/*
 * Opens the menu on a clean slate for each test and lets the test drive it by touch. SetUp points
 * the shared engine objects at the game's assets and a temporary store, and openMenu then builds
 * the scene. Touches are given in design points, turned into pixels and handed to the director.
 * What the game asks of its host lands in hostCalls_, which openMenu empties so that a test sees
 * only what its own touches caused.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/platform/files.h"
#include "engine/store/key_value_store.h"
#include "screens/menu_page.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine_widgets/test_support.h"

// Notes every call the game makes to the host, as "banner false" and the like.
class RecordingHost : public engine::Host {
 public:
  explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
  std::string packageId() override { return "com.example.menu"; }
  std::string version() override { return "1.0"; }
  void setBannerVisible(bool visible) override { note("banner", visible); }
  void prepareInterstitial(bool enabled) override { note("prepare", enabled); }
  void showInterstitial(bool enabled) override { note("show", enabled); }
  bool openAddress(const std::string& address) override {
    calls_.push_back("open " + address);
    return true;
  }

 private:
  void note(const std::string& call, bool flag) { calls_.push_back(call + (flag ? " true" : " false")); }
  std::vector<std::string>& calls_;
};

// The game's own assets, a fresh store in a temporary directory, silent
// audio and a host that records.
class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
    files.clearSearchPaths();
    addGameSearchPaths();
    files.setWritableDirectory(store_.path().string());
    // Closing comes after the directory change, so a store left open by an earlier test is not
    // carried into this one.
    engine::KeyValueStore::closeShared();
    engine::Audio::instance().setSilent(true);
    engine::Audio::instance().clearRecordedCalls();
    NativeLauncher::setHost(std::make_unique<RecordingHost>(hostCalls_));
    SaveData::saveInt(save_keys::player(), 1);  // as the title leaves it
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The host writes into hostCalls_ by reference, so it is removed while that vector still
    // exists.
    NativeLauncher::setHost(nullptr);
    engine::KeyValueStore::closeShared();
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

  testsupport::TempDir store_{"menu_store"};
  std::vector<std::string> hostCalls_;
  std::vector<std::string> openingHostCalls_;
};
