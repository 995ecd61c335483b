#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Plays through SDL2_mixer on the default sound device.
class MixerBackend : public AudioBackend {
 public:
  // Null when no sound device can be opened; the reason is logged.
  static std::unique_ptr<MixerBackend> open();
  ~MixerBackend() override;

  void playMusic(const std::string& name, const std::string& path, bool loop) override;
  void stopMusic(bool releaseData) override;
  bool isMusicPlaying() const override;
  void preloadEffect(const std::string& name, const std::string& path) override;
  void playEffect(const std::string& name, const std::string& path, float pitch, float pan,
                  float gain) override;

 private:
  MixerBackend() = default;
  Mix_Chunk* effect(const std::string& name, const std::string& path);
  void releaseMusic();

  _Mix_Music* music_ = nullptr;
  std::string musicPath_;
  std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace engine
