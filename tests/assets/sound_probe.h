#pragma once

#include <optional>
#include <string>

namespace assets_test {

// What a decoded sound file measures: levels are fractions of full scale.
struct SoundMeasure {
  double seconds = 0;
  double peak = 0;
  double startPeak = 0;   // highest level in the first millisecond
  double loudestRms = 0;  // RMS of the loudest 100 ms
};

// Opens SDL_mixer on the dummy device at 44.1 kHz mono for the life of the object.
class SoundProbe {
 public:
  SoundProbe();
  ~SoundProbe();
  SoundProbe(const SoundProbe&) = delete;
  SoundProbe& operator=(const SoundProbe&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Decodes the whole file; nothing when it cannot be decoded.
  std::optional<SoundMeasure> measure(const std::string& path) const;

 private:
  bool opened_ = false;
  bool ready_ = false;
  std::string error_;
};

// True when the file starts as an MP3 does: an ID3 tag or an MPEG audio frame header.
bool looksLikeMp3(const std::string& path);

}  // namespace assets_test
