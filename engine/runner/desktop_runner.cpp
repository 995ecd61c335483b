#include "engine/runner/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// The largest window of the screen's shape that fits the desktop.
void fitWindow(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  const double shrink = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.9 / height});
  width = static_cast<int>(width * shrink);
  height = static_cast<int>(height * shrink);
}

Key keyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_MENU:
      return Key::Menu;
    default:
      return Key::Other;
  }
}

}  // namespace

bool displayAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x11 = SDL_getenv("DISPLAY");
    const bool waylandSet = wayland && *wayland, x11Set = x11 && *x11;
    // Probing for a display that is plainly absent makes the display libraries
    // print their own complaints before the game can say what is wrong.
    if (!waylandSet && !x11Set) return false;
    if (!waylandSet) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool real = SDL_GetNumVideoDisplays() > 0 && std::string(SDL_GetCurrentVideoDriver()) != "dummy" &&
                    std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

int runInWindow(Application& application, const WindowOptions& options) {
  if (!displayAvailable()) {
    log("no display to open a window on");
    return 2;
  }
  application.initContextAttributes();
  const ContextAttributes attributes = Application::contextAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);

  int windowWidth = options.screenWidth, windowHeight = options.screenHeight;
  fitWindow(windowWidth, windowHeight);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        windowWidth, windowHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log("cannot open a window: %s", SDL_GetError());
    return 2;
  }
  auto renderer = Renderer::createForWindow(window);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return 2;
  }
  // The game draws on the phone's screen size; the window scales it, and mouse
  // positions arrive in the same screen pixels.
  renderer->setLogicalSize(options.screenWidth, options.screenHeight);
  Director& director = Director::instance();
  director.setView(View::createWithRenderer(options.title, std::move(renderer)));
  // createWithRenderer sized the view from the window; the game sees the phone's screen.
  director.view()->resizeFrame(
      {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
  if (!application.applicationDidFinishLaunching()) {
    director.end();
    director.setView(nullptr);
    SDL_DestroyWindow(window);
    return 1;
  }

  bool mouseDown = false;
  bool running = true;
  while (running) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            director.touchBegan(0, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          }
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown)
            director.touchMoved(0, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            director.touchEnded(0, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          }
          break;
        case SDL_KEYUP:
          director.keyReleased(keyFor(event.key.keysym.sym));
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            application.applicationDidEnterBackground();
            // A game in the background may be killed without another frame.
            PendingWrites::instance().waitForAll();
          }
          if (event.window.event == SDL_WINDOWEVENT_RESTORED) application.applicationWillEnterForeground();
          break;
        default:
          break;
      }
    }
    director.step();
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
    const double left = director.frameInterval() - spent;
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  director.end();
  director.setView(nullptr);
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace engine
