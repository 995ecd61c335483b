#pragma once

#include <string>

namespace engine {

class Application;

struct WindowOptions {
  std::string title = "Tenarai";
  // The screen the game sees, in pixels; the window may be shown smaller.
  int screenWidth = 540;
  int screenHeight = 960;
  bool fullScreen = false;
  // The asset picture the window shows as its icon, once the game has set its search paths; none when empty.
  std::string iconPicture;
};

// Whether a window can be opened here.
bool displayAvailable();

// Opens a window, launches the application and runs the frame loop until the
// window is closed or the game ends itself. The mouse is a finger; Escape and
// Backspace are the back key; F11 toggles full screen; minimising sends the
// application to the background. The window can be resized: the game keeps
// its shape, fitted whole. A frame is drawn only when something changed, and
// the loop sleeps until input arrives or a call-back is due. Returns the exit status.
int runInWindow(Application& application, const WindowOptions& options);

}  // namespace engine
