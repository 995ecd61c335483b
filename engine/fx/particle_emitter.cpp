/*
 * Joins a particle simulation to a node: init loads the description and its texture, update
 * advances the simulation, and draw turns each particle into a textured quad. simulation_ is set
 * only once everything has loaded, so a null pointer marks an emitter with nothing to show, and
 * the methods here check for it.
 */
#include "engine/fx/particle_emitter.h"

#include <cmath>
#include <numbers>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"

namespace engine {

bool ParticleEmitter::init(const std::string& descriptionFile, std::uint32_t seed) {
  std::optional<ParticleDescription> description = loadParticleDescription(descriptionFile);
  // Failure still returns true, so the node is created, only without a simulation or a scheduled
  // update.
  if (!description) return true;
  if (Files::instance().fullPath(description->texture).empty()) {
    log("particles: \"%s\" names the texture \"%s\", which is not there", descriptionFile.c_str(),
        description->texture.c_str());
    return true;
  }
  // A texture that does not decode is logged by the cache.
  texture_ = ImageCache::instance().load(description->texture);
  if (!texture_) return true;
  // The description is moved away here, so the texture name has to be used before this line.
  simulation_ = std::make_unique<ParticleSimulation>(std::move(*description), seed);
  simulation_->restart();
  scheduleUpdate();
  return true;
}

void ParticleEmitter::restart() {
  if (simulation_) simulation_->restart();
}

void ParticleEmitter::stopEmitting() {
  if (simulation_) simulation_->stopEmitting();
}

void ParticleEmitter::update(float dt) {
  if (simulation_) simulation_->advance(dt);
}

void ParticleEmitter::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (!simulation_ || !texture_) return;
  const Blend blend = simulation_->description().blending == ParticleDescription::Blending::Additive
                          ? Blend::Additive
                          : Blend::Alpha;
  // Matches the corner order below: an unrotated particle of size 16 has corners at (-8,-8),
  // (8,-8), (8,8) and (-8,8) around its position, and v is 0 along the edge with the larger y.
  static const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color3 tint = color();
  for (const Particle& p : simulation_->particles()) {
    if (p.size <= 0) continue;
    const float half = p.size / 2;
    // Spin turns clockwise, as node rotation does.
    const double radians = -p.rotation * std::numbers::pi / 180;
    // Scaled by half the size, so each corner is just a sum or difference of c and s.
    const float c = static_cast<float>(std::cos(radians)) * half,
                s = static_cast<float>(std::sin(radians)) * half;
    const Vec2 corners[4] = {
        world.apply(p.position + Vec2{-c + s, -s - c}), world.apply(p.position + Vec2{c + s, s - c}),
        world.apply(p.position + Vec2{c - s, s + c}), world.apply(p.position + Vec2{-c - s, -s + c})};
    // The simulation clamps colour to 0 to 1, so the product fits a byte; 0.5 with a tint of 255
    // rounds to 128.
    auto channel = [](float value, std::uint8_t scale) {
      return static_cast<std::uint8_t>(std::lround(value * scale));
    };
    const Color4 color{channel(p.color[0], tint.r), channel(p.color[1], tint.g), channel(p.color[2], tint.b),
                       static_cast<std::uint8_t>(std::lround(p.color[3] * opacity * 255))};
    renderer.drawTexture(*texture_, corners, uv, color, blend);
  }
}

}  // namespace engine
