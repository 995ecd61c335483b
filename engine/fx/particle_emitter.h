#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/random_source.h"
#include "engine/core/node.h"
#include "engine/fx/particle_simulation.h"
#include "engine/render/texture.h"

namespace engine {

// Particles from a description file, drawn as textured squares around the
// node's position; they move with the node. The simulation advances with the
// frame loop's time while the node is running.
//
// A description that is missing, malformed or names a missing texture gives one
// log line and an emitter that shows nothing; it is still a valid node.
class ParticleEmitter : public Node {
 public:
  // Particles seeded from the engine's random source.
  static ParticleEmitter* create(const std::string& descriptionFile) {
    return create(descriptionFile, static_cast<std::uint32_t>(RandomSource::instance().next()));
  }
  static ParticleEmitter* create(const std::string& descriptionFile, std::uint32_t seed) {
    return engine::create<ParticleEmitter>(descriptionFile, seed);
  }
  bool init(const std::string& descriptionFile, std::uint32_t seed);

  // Starts emitting afresh, dropping live particles. A new emitter starts by itself.
  void restart();
  void stopEmitting();
  bool isEmpty() const { return !simulation_; }
  const ParticleSimulation* simulation() const { return simulation_.get(); }

  void update(float dt) override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  std::unique_ptr<ParticleSimulation> simulation_;
  Ptr<Texture> texture_;
};

}  // namespace engine
