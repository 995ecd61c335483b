/*
 * Draws numbers by advancing one shared 64-bit state and scrambling it, so the same seed and order
 * of calls repeat the same results.
 */
#include "engine/base/random_source.h"

#include <random>

namespace engine {

RandomSource& RandomSource::instance() {
  static RandomSource source;
  return source;
}

std::uint64_t RandomSource::freshSeed() {
  std::random_device device;
  return static_cast<std::uint64_t>(device()) << 32 | device();
}

std::uint64_t RandomSource::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int RandomSource::between(int lowest, int highest) {
  if (highest <= lowest) return lowest;
  // Widened to 64 bits because the span of the full int range overflows int; for 1 to 6 the
  // remainders 0..5 become 1..6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(highest) - lowest) + 1;
  return static_cast<int>(static_cast<std::int64_t>(lowest) + static_cast<std::int64_t>(next() % span));
}

}  // namespace engine
