#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/localized_string.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/menu.h"
#include "tests/support/game_test.h"

// The game launched headless on a screen of the given size, in English,
// with a fresh store in a temporary data directory and a recording host.
class ScreenTest : public testsupport::GameTest<> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setLanguage("en");
  }
  void TearDown() override {
    engine::Files::instance().setDeviceLanguage("");
    localized_text::forgetLoadedTable();
    GameTest::TearDown();
  }

  static engine::Director& director() { return engine::Director::instance(); }
  static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

  // The strings folder of the language before goes on the search paths; start them afresh.
  static void setLanguage(const std::string& code) {
    engine::Files& files = engine::Files::instance();
    files.setDeviceLanguage(code);
    files.clearSearchPaths();
    addGameSearchPaths();
    localized_text::forgetLoadedTable();
  }

  // Pictures keep the content scale they were loaded at: a new screen loads them again.
  void launch(int width, int height) {
    engine::ImageCache::instance().clear();
    nativeApplicationInit();
    driver_ = std::make_unique<engine::HeadlessDriver>(width, height);
    ASSERT_TRUE(driver_->launch(*gameApp()));
  }

  // Shows `scene` at once and returns its layer of type T.
  template <class T>
  T* show(engine::Scene* scene) {
    director().replaceScene(scene);
    director().step();
    return layerOf<T>();
  }
  template <class T>
  static T* layerOf() {
    engine::Scene* running = director().runningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->children())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }

  template <class T>
  static std::vector<T*> childrenOf(const engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->children())
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
  }
  // The first menu item with `tag` anywhere under `node`.
  static engine::MenuItem* itemWithTag(const engine::Node* node, int tag) {
    for (engine::Node* child : node->children()) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->tag() == tag) return item;
      if (engine::MenuItem* below = itemWithTag(child, tag)) return below;
    }
    return nullptr;
  }

  static engine::Vec2 pixelOf(engine::Vec2 design) {
    return director().view()->designToPixels().apply(design);
  }
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  static void tapAt(engine::Vec2 design) {
    director().touchBegan(0, pixelOf(design));
    director().touchEnded(0, pixelOf(design));
  }
  static void tap(const engine::Node* node) { tapAt(centreOf(node)); }

  // The writable directory, by the name the screens' tests know it by.
  const testsupport::TempDir& data_ = writable_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};
