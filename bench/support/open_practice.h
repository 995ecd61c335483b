#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/runner/headless_driver.h"
#include "engine/store/key_value_store.h"
#include "practice/detail.h"

struct OpenPractice {
  std::unique_ptr<engine::HeadlessDriver> driver;  // null when the game did not start
  std::filesystem::path directory;                 // its records, removed by the caller
};

// The game opened headless on the first player's page of あ (or `character`) at
// 1080 × 1920, with its records in a fresh folder named after `name`, into
// which `before` may put records before the game starts.
inline OpenPractice openPracticeSession(
    const std::string& name, int character = 1,
    const std::function<void(const std::filesystem::path&)>& before = {}) {
  const auto directory = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  engine::Files::instance().setWritableDirectory(directory.string());
  engine::KeyValueStore::closeShared();
  openPracticeFirst(1, character);
  SaveData::saveFloat(save_keys::screenScale(), 1);
  if (before) before(directory);
  nativeApplicationInit();
  auto driver = std::make_unique<engine::HeadlessDriver>(1080, 1920);
  if (!driver->launch(*gameApp())) driver.reset();
  return {std::move(driver), directory};
}

// The practice page of the running scene, if it is one.
inline Detail* runningPage() {
  for (engine::Node* child : engine::Director::instance().runningScene()->children())
    if (auto* page = dynamic_cast<Detail*>(child)) return page;
  return nullptr;
}
