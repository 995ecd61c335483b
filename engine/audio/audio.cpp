/*
 * Routes sound calls to either a real device or a silent recorder, never holding both at once.
 * Calls that play, stop or preload go through backend(), which opens the device when first needed.
 * Queries read the pointers directly, so asking a question does not open a device.
 */
#include "engine/audio/audio.h"

#include "engine/audio/mixer_backend.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

void Audio::setSilent(bool silent) {
  // Returning early keeps the current music and recorded calls. After a failed device opening
  // silent_ is set, so setSilent(false) passes this test and the next call tries the device again.
  if (silent == isSilent() && (silent || device_)) return;
  device_.reset();
  silent_.reset();
  if (silent) silent_ = std::make_unique<SilentBackend>();
}

AudioBackend& Audio::backend() {
  if (silent_) return *silent_;
  if (!device_) device_ = MixerBackend::open();
  if (!device_) {
    silent_ = std::make_unique<SilentBackend>();
    return *silent_;
  }
  return *device_;
}

std::string Audio::resolve(const std::string& name) const {
  std::string path = Files::instance().fullPath(name);
  if (path.empty()) log("audio: sound \"%s\" not found", name.c_str());
  return path;
}

void Audio::playMusic(const std::string& name, bool loop) { backend().playMusic(name, resolve(name), loop); }

void Audio::stopMusic(bool releaseData) { backend().stopMusic(releaseData); }

bool Audio::isMusicPlaying() const {
  if (silent_) return silent_->isMusicPlaying();
  return device_ && device_->isMusicPlaying();
}

void Audio::preloadEffect(const std::string& name) { backend().preloadEffect(name, resolve(name)); }

void Audio::playEffect(const std::string& name, float pitch, float pan, float gain) {
  backend().playEffect(name, resolve(name), pitch, pan, gain);
}

const std::vector<AudioCall>& Audio::recordedCalls() const {
  // Static because the caller receives a reference that must outlive this call.
  static const std::vector<AudioCall> none;
  return silent_ ? silent_->calls() : none;
}

void Audio::clearRecordedCalls() {
  if (silent_) silent_->clearCalls();
}

}  // namespace engine
