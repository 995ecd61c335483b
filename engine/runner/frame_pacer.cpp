#include "engine/runner/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace engine {

namespace {

// An idle loop wakes now and then all the same, so that nothing can stall it for good.
constexpr double kLongestSleep = 0.5;

double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

FramePacer::FramePacer(double interval) : interval_(interval), lastFrame_(now()) {}

bool FramePacer::waitForEvent(const Director& director, SDL_Event& event) const {
  const double left = due(director) - now();
  if (left <= 0) return SDL_PollEvent(&event) == 1;
  // Rounded up: waking a little early would only spin until the frame is due.
  return SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(left * 1000))) == 1;
}

bool FramePacer::frameDue(const Director& director) const { return now() >= due(director); }

void FramePacer::runFrame(Director& director) {
  const double start = now();
  director.advance(start - lastFrame_);
  lastFrame_ = start;
  input_ = false;
}

double FramePacer::due(const Director& director) const {
  if (input_ || !director.isIdle()) return lastFrame_ + interval_;
  return lastFrame_ + std::min(kLongestSleep, director.secondsToNextCallback());
}

}  // namespace engine
