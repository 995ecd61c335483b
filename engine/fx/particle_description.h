#pragma once

#include <array>
#include <optional>
#include <string>

namespace engine {

// What a particle emitter does, as read from its description file (the keys
// are documented in docs/particles.md). Units: design points, seconds, degrees.
struct ParticleDescription {
  // A value drawn per particle as base + variance × r, r uniform in [−1, 1].
  struct Varied {
    float base = 0;
    float variance = 0;
  };
  struct VariedColor {
    std::array<float, 4> base{};
    std::array<float, 4> variance{};
  };
  enum class Blending { Alpha, Additive };
  // More live particles than this are refused: memory and time per frame grow with it.
  static constexpr int kMaxParticleCount = 10000;

  std::string texture;
  int particleCount = 100;
  float duration = -1;
  float emissionRate = 0;  // set from particleCount / life when the file gives none
  Varied life{1, 0};
  Varied angle{90, 0};
  Varied speed;
  float gravityX = 0, gravityY = 0;
  Varied radialAcceleration;
  Varied tangentialAcceleration;
  Varied startSize{16, 0};
  Varied endSize{-1, 0};
  VariedColor startColor{{1, 1, 1, 1}, {}};
  VariedColor endColor{{1, 1, 1, 0}, {}};
  Varied startSpin;
  Varied endSpin;
  float positionVarianceX = 0, positionVarianceY = 0;
  Blending blending = Blending::Alpha;
};

// Parses a description. On failure returns nothing and puts the reason in `error`.
std::optional<ParticleDescription> parseParticleDescription(const std::string& xml, std::string* error);

// Reads and parses the named asset; logs one line and returns nothing on failure.
std::optional<ParticleDescription> loadParticleDescription(const std::string& name);

}  // namespace engine
