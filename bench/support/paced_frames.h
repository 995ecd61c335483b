#pragma once

#include <chrono>
#include <thread>

#include "engine/core/director.h"

// Frames at the pace a display asks for them, a 60th of a second apart, as in
// play: work the game hands to other threads (a thumbnail's ink, a picture's
// file) has the time between frames it has in play, instead of being waited
// for by frames run back to back.
class PacedFrames {
 public:
  using Clock = std::chrono::steady_clock;

  // Waits for the frame's moment, runs it and returns how long it took, in milliseconds.
  double step() {
    std::this_thread::sleep_until(next_);
    const Clock::time_point start = Clock::now();
    engine::Director::instance().step();
    const Clock::time_point end = Clock::now();
    next_ = std::max(next_ + kInterval, end);
    return std::chrono::duration<double, std::milli>(end - start).count();
  }

 private:
  static constexpr auto kInterval = std::chrono::microseconds(16'667);
  Clock::time_point next_ = Clock::now();
};
