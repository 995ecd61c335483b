#pragma once

#include <cstdint>

namespace engine {

// The one source of every random choice the game and the engine make (which
// stamp a tile shows, where a particle flies). A headless run seeds it with a
// fixed number, so that a script gives the same pixels on every run; a window
// seeds it afresh. The numbers are defined bit for bit (splitmix64), unlike the
// standard distributions, whose output differs between library implementations.
class RandomSource {
 public:
  // The seed of a run that sets none.
  static constexpr std::uint64_t kDefaultSeed = 1;

  static RandomSource& instance();

  void seed(std::uint64_t seed) { state_ = seed; }
  // A seed that differs from run to run.
  static std::uint64_t freshSeed();

  std::uint64_t next();
  // Uniform in [lowest, highest]; `lowest` when the range is empty.
  int between(int lowest, int highest);

 private:
  std::uint64_t state_ = kDefaultSeed;
};

}  // namespace engine
