#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/native_launcher.h"
#include "engine/audio/audio.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/pending_writes.h"
#include "engine/store/key_value_store.h"
#include "tests/engine_widgets/test_support.h"
#include "tests/support/recording_host.h"

namespace testsupport {

// What every test of the game's own code stands on: the game's assets and
// search paths, a fresh writable directory with the shared store opened
// afresh in it, silent audio that records its calls, and a recording host.
// `Base` is the fixture below it: gtest's own, or one that sets up the engine.
template <class Base = ::testing::Test>
class GameTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/assets");
    files.clearSearchPaths();
    addGameSearchPaths();
    files.setWritableDirectory(writable_.path().string());
    engine::KeyValueStore::closeShared();
    engine::Audio::instance().setSilent(true);
    engine::Audio::instance().clearRecordedCalls();
    NativeLauncher::setHost(std::make_unique<RecordingHost>(host_));
  }
  void TearDown() override {
    // A picture still being written would land in a directory about to go.
    engine::PendingWrites::instance().waitForAll();
    Base::TearDown();
    engine::Director::instance().end();
    engine::Director::instance().setView(nullptr);
    engine::ReleasePool::drain();
    NativeLauncher::setHost(nullptr);
    engine::KeyValueStore::closeShared();
  }

  TempDir writable_{"game_data"};
  RecordingHost::Log host_;
};

}  // namespace testsupport
