#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// One call made to the audio engine, as the game made it (asset names, not paths).
struct AudioCall {
  enum class Kind { PlayMusic, StopMusic, PreloadEffect, PlayEffect };

  Kind kind = Kind::PlayMusic;
  std::string name;
  bool loop = false;
  bool releaseData = false;
  float pitch = 1, pan = 0, gain = 1;

  bool operator==(const AudioCall&) const = default;
};

// Plays nothing and remembers every call, so headless runs and tests can see
// what the game asked for. Music counts as playing from play until stop: there
// is no clock here that could tell when a piece would have ended.
class SilentBackend : public AudioBackend {
 public:
  void playMusic(const std::string& name, const std::string& path, bool loop) override;
  void stopMusic(bool releaseData) override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  void preloadEffect(const std::string& name, const std::string& path) override;
  void playEffect(const std::string& name, const std::string& path, float pitch, float pan,
                  float gain) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<AudioCall> calls_;
  bool musicPlaying_ = false;
};

}  // namespace engine
