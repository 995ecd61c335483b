#pragma once

#include <string>

namespace engine {

// Where the calls of `Audio` end up. Paths are resolved full paths; an empty
// path means the asset was not found (the caller has logged it already).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual void playMusic(const std::string& name, const std::string& path, bool loop) = 0;
  virtual void stopMusic(bool releaseData) = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void preloadEffect(const std::string& name, const std::string& path) = 0;
  virtual void playEffect(const std::string& name, const std::string& path, float pitch, float pan,
                          float gain) = 0;
};

}  // namespace engine
