/*
 * Appends each call to calls_ in the order made, leaving fields that do not apply to its kind at
 * their defaults. Only the music calls also change musicPlaying_.
 */
#include "engine/audio/silent_backend.h"

namespace engine {

void SilentBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
  calls_.push_back({.kind = AudioCall::Kind::PlayMusic, .name = name, .loop = loop});
  // An empty path is still recorded as a call, but no music then counts as playing.
  musicPlaying_ = !path.empty();
}

void SilentBackend::stopMusic(bool releaseData) {
  calls_.push_back({.kind = AudioCall::Kind::StopMusic, .name = {}, .releaseData = releaseData});
  musicPlaying_ = false;
}

void SilentBackend::preloadEffect(const std::string& name, const std::string&) {
  calls_.push_back({.kind = AudioCall::Kind::PreloadEffect, .name = name});
}

void SilentBackend::playEffect(const std::string& name, const std::string&, float pitch, float pan,
                               float gain) {
  calls_.push_back(
      {.kind = AudioCall::Kind::PlayEffect, .name = name, .pitch = pitch, .pan = pan, .gain = gain});
}

}  // namespace engine
