/*
 * Decodes sound files through SDL_mixer and measures them on the raw samples. The constructor asks
 * for one fixed format and then checks what it really got, because measure() reads the decoded
 * buffer as 16-bit mono at kRate. Until that check has passed, measure() returns nothing and
 * error_ holds the reason.
 */
#include "tests/assets/sound_probe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace assets_test {

namespace {

constexpr int kRate = 44100;

}  // namespace

SoundProbe::SoundProbe() {
  // The probe only decodes; the silent device works on any machine.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
    error_ = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  opened_ = true;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Mix_LoadWAV converts sounds to the device's format, so checking the device settles the layout
  // of the samples too.
  ready_ = rate == kRate && format == AUDIO_S16SYS && channels == 1;
  if (!ready_) error_ = "the audio device did not take 44.1 kHz 16-bit mono";
}

SoundProbe::~SoundProbe() {
  // A constructor that failed to open the device has already cleaned up after itself. A device
  // opened in the wrong format still has to be closed here.
  if (!opened_) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<SoundMeasure> SoundProbe::measure(const std::string& path) const {
  if (!ready_) return std::nullopt;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return std::nullopt;
  const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  const size_t count = chunk->alen / sizeof(std::int16_t);
  SoundMeasure m;
  m.seconds = static_cast<double>(count) / kRate;
  // 44 samples at 44.1 kHz, or the whole sound if it is shorter.
  const size_t startCount = std::min<size_t>(count, kRate / 1000);
  const size_t window = kRate / 10;
  double windowEnergy = 0, loudestEnergy = 0;
  for (size_t i = 0; i < count; ++i) {
    const double v = samples[i] / 32768.0;
    m.peak = std::max(m.peak, std::abs(v));
    if (i < startCount) m.startPeak = std::max(m.startPeak, std::abs(v));
    // Keeps a running sum of squares over the last 4410 samples. At i = 4410 sample 0 leaves, so
    // samples 1 to 4410 remain, and the loudest window is found in one pass.
    windowEnergy += v * v;
    if (i >= window) {
      const double old = samples[i - window] / 32768.0;
      windowEnergy -= old * old;
    }
    loudestEnergy = std::max(loudestEnergy, windowEnergy);
  }
  // A sound shorter than the window is averaged over its own length, so that short effects are not
  // measured as too quiet.
  m.loudestRms = std::sqrt(loudestEnergy / static_cast<double>(std::min(count, window)));
  Mix_FreeChunk(chunk);
  return m;
}

bool looksLikeMp3(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[3] = {};
  if (!in.read(reinterpret_cast<char*>(head), 3)) return false;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
  // Frame sync (11 set bits), MPEG version not reserved, layer III.
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 && (head[1] & 0x06) == 0x02;
}

}  // namespace assets_test
