#pragma once

#include <SDL.h>

namespace engine {

class Director;

// When a window's frame loop runs: at the frame interval while something
// moves or input waits to be shown, otherwise asleep until input arrives or
// the next call-back is due. Where presenting waits for the display, a frame
// that drew comes back about when the next is due, and the pacer waits little
// or not at all.
class FramePacer {
 public:
  explicit FramePacer(double interval);

  // Sleeps until an event arrives (true, with the event) or a frame is due.
  bool waitForEvent(const Director& director, SDL_Event& event) const;
  // Input was handed to the game: the next frame shows it.
  void inputArrived() { input_ = true; }
  bool frameDue(const Director& director) const;
  // One frame of the time since the last.
  void runFrame(Director& director);

 private:
  double due(const Director& director) const;

  double interval_;
  double lastFrame_;
  bool input_ = false;
};

}  // namespace engine
