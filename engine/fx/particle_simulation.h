#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/fx/particle_description.h"

namespace engine {

// One live particle. Position is relative to the emitter, y upward.
struct Particle {
  Vec2 position;
  Vec2 velocity;
  float radialAcceleration = 0;
  float tangentialAcceleration = 0;
  std::array<float, 4> color{};
  std::array<float, 4> colorPerSecond{};
  float size = 0;
  float sizePerSecond = 0;
  float rotation = 0;
  float rotationPerSecond = 0;
  float timeLeft = 0;
};

// Emits and moves particles by a description. The same seed and the same
// sequence of `advance` calls give the same particles on every machine: time
// is cut into fixed steps whatever the frame rate, and the random numbers come
// from a seeded generator of fixed definition.
class ParticleSimulation {
 public:
  static constexpr float kStep = 1.0f / 60;

  ParticleSimulation(ParticleDescription description, std::uint32_t seed);

  // Drops every particle and emits afresh for the description's duration.
  void restart();
  // Ends emission; live particles run out their lives.
  void stopEmitting() { emitting_ = false; }
  void advance(float seconds);

  const ParticleDescription& description() const { return description_; }
  const std::vector<Particle>& particles() const { return particles_; }
  bool isEmitting() const { return emitting_; }
  // Nothing more will ever be seen without a restart.
  bool isDone() const { return !emitting_ && particles_.empty(); }

 private:
  void step();
  void emit();
  float random();  // uniform in [−1, 1]
  float vary(const ParticleDescription::Varied& value) { return value.base + value.variance * random(); }

  ParticleDescription description_;
  std::uint32_t seed_;
  std::uint64_t state_ = 0;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  int stepsEmitted_ = 0;
  float unstepped_ = 0;
  float toEmit_ = 0;
};

}  // namespace engine
