#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/render/pending_writes.h"
#include "screens/start.h"
#include "tests/screens/screen_fixture.h"

namespace {

using TitleExitTest = ScreenTest;

// The back key on the title ends the game through the engine's own end: the
// runner returns only once a picture still being written is on disk, and
// nothing the script asks after the key runs.
TEST_F(TitleExitTest, BackKeyEndsTheGameOnceEveryPendingPictureIsOnDisk) {
  launch(640, 960);
  show<Start>(Start::createScene());
  const std::string picture = data_.file("paper1_1_1.png");
  engine::PendingWrites::instance().submit(picture, [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
  });
  std::string error;
  const auto script = engine::HeadlessDriver::parse("key back\nwait 1\nscreenshot after.png\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(driver_->run(*script, data_.path().string()));
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_FALSE(std::filesystem::exists(data_.file("after.png")));
  EXPECT_EQ(director().runningScene(), nullptr);
}

}  // namespace
