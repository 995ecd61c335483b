#pragma once

#include <string>

namespace engine {

class Application;

struct WindowOptions {
  std::string title = "Tenarai";
  // The screen the game sees, in pixels; the window may be shown smaller.
  int screenWidth = 540;
  int screenHeight = 960;
};

// Whether a window can be opened here.
bool displayAvailable();

// Opens a window, launches the application and runs the frame loop until the
// window is closed. The mouse is a finger; Escape and Backspace are the back
// key; minimising sends the application to the background. Returns the exit status.
int runInWindow(Application& application, const WindowOptions& options);

}  // namespace engine
