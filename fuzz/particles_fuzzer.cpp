#include <string>

#include "engine/fx/particle_description.h"
#include "engine/fx/particle_simulation.h"
#include "fuzz/fuzz_input.h"

// A description that parses is also run for a second of simulated time: its
// ranges must keep the simulation finite in memory and time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto description =
      engine::parseParticleDescription(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!description) return 0;
  engine::ParticleSimulation simulation(*description, 7);
  simulation.restart();
  for (int frame = 0; frame < 60; ++frame) simulation.advance(engine::ParticleSimulation::kStep);
  if (simulation.particles().size() > static_cast<std::size_t>(description->particleCount)) __builtin_trap();
  return 0;
}
