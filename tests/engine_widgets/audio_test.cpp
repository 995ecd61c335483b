/*
 * Drives the one shared Audio object through both its backends: the silent one, which records
 * calls so that they can be compared, and the device one, run on SDL's dummy driver. Each test
 * plays small generated files from a temporary folder that SetUp makes the asset root. Because the
 * object outlives every test, TearDown stops the music, returns to silent and restores the driver
 * name a test may have changed.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/files.h"
#include "tests/engine_widgets/test_support.h"

namespace {

using engine::Audio;
using engine::AudioCall;
using Kind = engine::AudioCall::Kind;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.write("sound/theme.wav", testsupport::silentWav(22050 * 5));
    assets_.write("sound/click.wav", testsupport::silentWav(2205));
    engine::Files::instance().setAssetRoot(assets_.path().string());
    engine::Files::instance().clearSearchPaths();
    engine::Files::instance().addSearchPath("sound");
  }
  void TearDown() override {
    audio_.stopMusic();
    audio_.setSilent(true);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  testsupport::TempDir assets_{"audio_test"};
  Audio& audio_ = Audio::instance();
};

TEST_F(AudioTest, SilentBackendRecordsEveryCallAsMade) {
  audio_.setSilent(true);
  // Drops calls that earlier tests left on the shared object, since the whole list is compared
  // below.
  audio_.clearRecordedCalls();

  audio_.playMusic("theme.wav", false);
  EXPECT_TRUE(audio_.isMusicPlaying());
  audio_.preloadEffect("click.wav");
  audio_.playEffect("click.wav", 1.5f, -0.25f, 0.5f);
  audio_.stopMusic(true);
  EXPECT_FALSE(audio_.isMusicPlaying());
  audio_.playMusic("theme.wav", true);

  const std::vector<AudioCall> expected = {
      {.kind = Kind::PlayMusic, .name = "theme.wav", .loop = false},
      {.kind = Kind::PreloadEffect, .name = "click.wav"},
      {.kind = Kind::PlayEffect, .name = "click.wav", .pitch = 1.5f, .pan = -0.25f, .gain = 0.5f},
      {.kind = Kind::StopMusic, .name = {}, .releaseData = true},
      {.kind = Kind::PlayMusic, .name = "theme.wav", .loop = true},
  };
  EXPECT_EQ(audio_.recordedCalls(), expected);
}

TEST_F(AudioTest, MissingSoundLogsOneLineAndPlaysNothing) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "silent" : "device");
    audio_.setSilent(silent);
    testsupport::LogCapture log;
    audio_.playMusic("nothere.mp3", true);
    EXPECT_FALSE(audio_.isMusicPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nothere.mp3"), std::string::npos);

    // Emptied so that the effect's line is counted apart from the music's.
    log.lines.clear();
    audio_.playEffect("gone.wav");
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST_F(AudioTest, DevicePlaysLoopedMusicUntilStoppedAndReleased) {
  audio_.setSilent(false);
  audio_.playMusic("theme.wav", true);
  // Asked after playing, because a device that fails to open turns the object silent, and the
  // checks below would then say nothing about the device.
  ASSERT_FALSE(audio_.isSilent()) << "the dummy sound driver should open";
  EXPECT_TRUE(audio_.isMusicPlaying());
  audio_.preloadEffect("click.wav");
  audio_.playEffect("click.wav", 1, 0.5f, 0.8f);
  audio_.stopMusic(true);
  EXPECT_FALSE(audio_.isMusicPlaying());
  EXPECT_TRUE(audio_.recordedCalls().empty());
}

TEST_F(AudioTest, FallsBackToSilentWhenNoDeviceOpens) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testsupport::LogCapture log;
  audio_.setSilent(false);
  audio_.playMusic("theme.wav", false);
  EXPECT_TRUE(audio_.isSilent());
  // The call that met the missing device is not lost: it lands in the silent backend's record.
  ASSERT_EQ(audio_.recordedCalls().size(), 1u);
  EXPECT_EQ(audio_.recordedCalls()[0].name, "theme.wav");
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
