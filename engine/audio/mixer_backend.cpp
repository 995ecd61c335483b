#include "engine/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kEffectChannels = 16;

void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The sound library prints each step of a failed device search to the
// terminal; the reason comes back through the mixer all the same, and one line
// says it. The library is asked by name, as SDL loads it, so both reach the
// same copy, and stays open for as long as SDL may use it; without it there
// is nothing to quiet.
void quietSoundLibrary() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(ignoreSoundLibraryError);
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open() {
  quietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no sound system (%s); playing silently", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    log("audio: no sound device (%s); playing silently", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kEffectChannels);
  return std::unique_ptr<MixerBackend>(new MixerBackend());
}

MixerBackend::~MixerBackend() {
  // -1 stops every effect channel, so no channel is still playing a chunk when it is freed below.
  Mix_HaltChannel(-1);
  releaseMusic();
  for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerBackend::releaseMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
  // The path must be cleared along with the pointer, or playing the same piece again would skip
  // loading and use a null music_.
  musicPath_.clear();
}

void MixerBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
  if (path.empty()) return;
  // The same path restarts the piece already loaded, for example after stopMusic(false).
  if (path != musicPath_) {
    releaseMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      log("audio: cannot load music \"%s\": %s", name.c_str(), Mix_GetError());
      return;
    }
    musicPath_ = path;
  }
  // -1 repeats without end, 1 plays once.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
    log("audio: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
}

void MixerBackend::stopMusic(bool releaseData) {
  if (releaseData) {
    releaseMusic();
  } else {
    Mix_HaltMusic();
  }
}

bool MixerBackend::isMusicPlaying() const { return music_ && Mix_PlayingMusic(); }

// Returns the cached chunk or loads it; effects_ keeps ownership. A failed load is not cached, so
// the next request tries the file again.
Mix_Chunk* MixerBackend::effect(const std::string& name, const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto found = effects_.find(path); found != effects_.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log("audio: cannot load effect \"%s\": %s", name.c_str(), Mix_GetError());
    return nullptr;
  }
  effects_[path] = chunk;
  return chunk;
}

void MixerBackend::preloadEffect(const std::string& name, const std::string& path) { effect(name, path); }

// Pitch is not applied: SDL2_mixer has no per-channel playback rate, and
// resampling a copy of the chunk on every pitched play is not worth it while
// every effect of the game plays at its natural pitch.
void MixerBackend::playEffect(const std::string& name, const std::string& path, float, float pan,
                              float gain) {
  Mix_Chunk* chunk = effect(name, path);
  if (!chunk) return;
  // Volume and panning are set before the channel starts, so no sample plays at
  // the levels of the channel's previous sound.
  const int channel = Mix_GroupAvailable(-1);
  // With all sixteen channels busy the new effect is dropped and the sounding ones play on.
  if (channel < 0) {
    log("audio: no free channel for \"%s\"", name.c_str());
    return;
  }
  // MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64.
  Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  const float side = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives left 127 and right
  // 255.
  const auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - side));
  const auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + side));
  Mix_SetPanning(channel, left, right);
  if (Mix_PlayChannel(channel, chunk, 0) < 0)
    log("audio: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
}

}  // namespace engine
