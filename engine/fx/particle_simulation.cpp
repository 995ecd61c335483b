/*
 * Simulates particles in fixed steps from a seeded generator. advance collects frame time and
 * spends it in whole steps; step moves the live particles, removes the expired ones and then calls
 * emit for new ones. restart resets the generator along with all counters, so the same sequence of
 * advance calls after it gives the same particles.
 */
#include "engine/fx/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

ParticleSimulation::ParticleSimulation(ParticleDescription description, std::uint32_t seed)
    : description_(std::move(description)), seed_(seed) {
  // The max keeps a negative count from turning into a huge unsigned size. step holds the list to
  // particleCount, so it does not outgrow this reserve.
  particles_.reserve(static_cast<std::size_t>(std::max(0, description_.particleCount)));
}

void ParticleSimulation::restart() {
  state_ = seed_;
  particles_.clear();
  emitting_ = true;
  stepsEmitted_ = 0;
  unstepped_ = 0;
  toEmit_ = 0;
}

// splitmix64: small, fast and defined bit for bit, unlike the standard
// distributions whose output differs between library implementations.
float ParticleSimulation::random() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly; they are scaled to 0 to 1 and then to -1 to 1, so a
  // shifted value of 2^52 gives 0.
  return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0);
}

void ParticleSimulation::advance(float seconds) {
  // The slack keeps rounding from dropping a step: half a second of frames
  // must give thirty steps, not twenty-nine.
  constexpr float kSlack = 1e-4f;
  // Negative time counts as zero, and what is left below one step waits for the next call.
  unstepped_ += std::max(0.0f, seconds);
  while (unstepped_ + kSlack >= kStep) {
    unstepped_ -= kStep;
    step();
  }
}

void ParticleSimulation::step() {
  const ParticleDescription& d = description_;
  for (Particle& p : particles_) {
    p.timeLeft -= kStep;
    const float distance = p.position.length();
    // A particle exactly at the centre has no direction; the zero vector avoids a division by zero
    // and leaves only gravity acting.
    const Vec2 radial = distance > 0 ? p.position / distance : Vec2{};
    // The radial direction turned a quarter turn: (1, 0) becomes (0, 1).
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 acceleration =
        Vec2{d.gravityX, d.gravityY} + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
    // Velocity changes first, and the position then uses the new velocity; swapping the two lines
    // would alter every path.
    p.velocity += acceleration * kStep;
    p.position += p.velocity * kStep;
    for (int i = 0; i < 4; ++i) p.color[i] = clamp01(p.color[i] + p.colorPerSecond[i] * kStep);
    p.size = std::max(0.0f, p.size + p.sizePerSecond * kStep);
    p.rotation += p.rotationPerSecond * kStep;
  }
  // Expired particles go before the births, so their places can be filled in this same step.
  std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= 0; });

  if (!emitting_) return;
  // Fractions carry over: a gain of 1.5 per step yields one birth, then two.
  toEmit_ += d.emissionRate * kStep;
  while (toEmit_ >= 1 && static_cast<int>(particles_.size()) < d.particleCount) {
    emit();
    toEmit_ -= 1;
  }
  // A full emitter does not save up births for later.
  toEmit_ = std::min(toEmit_, 1.0f);
  ++stepsEmitted_;
  // Counting steps avoids summing rounding errors. The test follows the births, so a duration of 0
  // still emits for one step.
  if (d.duration >= 0 && stepsEmitted_ * kStep + 1e-4f >= d.duration) emitting_ = false;
}

void ParticleSimulation::emit() {
  const ParticleDescription& d = description_;
  Particle p;
  p.timeLeft = vary(d.life);
  // The order of the random draws is part of the result: moving one changes every effect for a
  // given seed. Braces evaluate left to right, so x takes its draw before y.
  p.position = {d.positionVarianceX * random(), d.positionVarianceY * random()};
  const float angle = vary(d.angle) * std::numbers::pi_v<float> / 180;
  const float speed = vary(d.speed);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.radialAcceleration = vary(d.radialAcceleration);
  p.tangentialAcceleration = vary(d.tangentialAcceleration);
  std::array<float, 4> end{};
  for (int i = 0; i < 4; ++i) {
    p.color[i] = clamp01(d.startColor.base[i] + d.startColor.variance[i] * random());
    end[i] = clamp01(d.endColor.base[i] + d.endColor.variance[i] * random());
  }
  p.size = std::max(0.0f, vary(d.startSize));
  // An end size of -1 means the particle keeps its starting size.
  const float endSize = d.endSize.base == -1 ? p.size : std::max(0.0f, vary(d.endSize));
  p.rotation = vary(d.startSpin);
  const float endRotation = vary(d.endSpin);
  // A particle drawn with no life to live is never seen.
  if (p.timeLeft <= 0) return;
  // Constant rates that reach the end values when life runs out: a channel going from 1 to 0 over
  // 2 seconds changes by -0.5 a second.
  for (int i = 0; i < 4; ++i) p.colorPerSecond[i] = (end[i] - p.color[i]) / p.timeLeft;
  p.sizePerSecond = (endSize - p.size) / p.timeLeft;
  p.rotationPerSecond = (endRotation - p.rotation) / p.timeLeft;
  particles_.push_back(p);
}

}  // namespace engine
