#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_backend.h"

namespace engine {

// Background music and sound effects. One per process, main thread only.
//
// Asset names are resolved through `Files`. A name that cannot be found logs one
// line and plays nothing. The sound device is opened on first use; when none can
// be opened, or when `setSilent(true)` was called (headless runs do), a silent
// back end takes the calls and records them.
class Audio {
 public:
  static Audio& instance();

  // Switches between the silent back end and the sound device. Music that is
  // playing stops; preloaded effects are dropped.
  void setSilent(bool silent);
  bool isSilent() const { return silent_ != nullptr; }

  // Music plays once, or over and over when `loop` is set; a new piece replaces
  // the one playing.
  void playMusic(const std::string& name, bool loop);
  // With `releaseData` the decoded piece is freed, not kept for the next play.
  void stopMusic(bool releaseData = true);
  bool isMusicPlaying() const;

  void preloadEffect(const std::string& name);
  // Plays once. pitch 1 = natural; pan −1 (left) … 1 (right); gain 0 … 1.
  void playEffect(const std::string& name, float pitch = 1, float pan = 0, float gain = 1);

  // Calls recorded by the silent back end; empty while a sound device plays.
  const std::vector<AudioCall>& recordedCalls() const;
  void clearRecordedCalls();

 private:
  Audio() = default;
  AudioBackend& backend();
  std::string resolve(const std::string& name) const;

  std::unique_ptr<AudioBackend> device_;
  std::unique_ptr<SilentBackend> silent_;
};

}  // namespace engine
