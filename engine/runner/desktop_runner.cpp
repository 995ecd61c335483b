/*
 * Runs the application in an SDL window, from probing for a display to tearing the window down.
 * runInWindow opens the window, hands its renderer to the director's view and launches the
 * application, and only then enters the loop. There, input and window events become director calls
 * and are reported to the pacer, which decides how long to sleep and when a frame runs. Failing to
 * get a display, window or renderer returns 2, a failed launch 1, a normal end 0.
 */
#include "engine/runner/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runner/frame_pacer.h"

namespace engine {

namespace {

// The largest window of the screen's shape that fits the desktop.
void fitWindow(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  // The 1.0 keeps the window from being enlarged, and one factor for both sides keeps its shape.
  // For 540x960 on a usable 1366x700, the height decides: 630 / 960 = 0.65625, giving 354x630 once
  // the fractions are cut off.
  const double shrink = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.9 / height});
  width = static_cast<int>(width * shrink);
  height = static_cast<int>(height * shrink);
}

void toggleFullScreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log("cannot switch full screen: %s", SDL_GetError());
}

void setIcon(SDL_Window* window, const std::string& picture) {
  Ptr<Texture> texture = ImageCache::instance().load(picture);
  if (!texture) return;
  Image image = texture->image();
  if (image.empty()) return;
  // The surface borrows the pixels instead of copying them, so the local image has to outlive it.
  // A row of 64 pixels takes 256 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                            32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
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
    // With only DISPLAY set, SDL is steered to its X11 driver. A driver named in SDL_VIDEODRIVER
    // bypasses this whole check.
    if (!waylandSet) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // The dummy and offscreen drivers start without showing anything, so a successful start alone
  // does not prove a display. A real one leaves the video subsystem running for the window to use.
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
  // SDL reads these when it creates a GL window or context, so they are set before either is made,
  // and after initContextAttributes has run.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);

  int windowWidth = options.screenWidth, windowHeight = options.screenHeight;
  fitWindow(windowWidth, windowHeight);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        windowWidth, windowHeight, flags);
  if (!window) {
    log("cannot open a window: %s", SDL_GetError());
    return 2;
  }
  // The game draws on the phone's screen size; the window scales it, and mouse
  // positions arrive in the same screen pixels.
  auto renderer = Renderer::createForWindow(window, options.screenWidth, options.screenHeight);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return 2;
  }
  Director& director = Director::instance();
  director.setView(View::createWithRenderer(options.title, std::move(renderer)));
  // createWithRenderer sized the view from the window; the game sees the phone's screen.
  director.view()->resizeFrame(
      {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
  if (!application.applicationDidFinishLaunching()) {
    // The view, which received the renderer, is detached before the window that renderer draws to
    // is destroyed. The normal exit keeps the same order.
    director.end();
    director.setView(nullptr);
    SDL_DestroyWindow(window);
    return 1;
  }
  if (!options.iconPicture.empty()) setIcon(window, options.iconPicture);
  // For measuring: the frame rate in the log, whatever the game asked for.
  if (const char* stats = SDL_getenv("TENARAI_FRAME_STATS"); stats && *stats) director.setDisplayStats(true);

  // Made after the launch, so an interval the application sets while launching is the one copied,
  // and the first frame's time does not include the launch.
  FramePacer pacer(director.frameInterval());
  bool mouseDown = false;
  bool running = true;
  while (running && !director.endRequested()) {
    SDL_Event event;
    if (pacer.waitForEvent(director, event)) {
      // The queue is emptied before a frame is considered, so several mouse moves waiting together
      // are shown by one frame instead of one each.
      do {
        switch (event.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
              mouseDown = true;
              director.touchBegan(0,
                                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
              pacer.inputArrived();
            }
            break;
          case SDL_MOUSEMOTION:
            if (mouseDown) {
              director.touchMoved(0,
                                  {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
              pacer.inputArrived();
            }
            break;
          case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
              mouseDown = false;
              director.touchEnded(0,
                                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
              pacer.inputArrived();
            }
            break;
          case SDL_KEYDOWN:
            // A held key repeats its down event, which would flip the mode back and forth.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullScreen(window);
            break;
          case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_F11) break;
            director.keyReleased(keyFor(event.key.keysym.sym));
            pacer.inputArrived();
            break;
          case SDL_WINDOWEVENT:
            switch (event.window.event) {
              case SDL_WINDOWEVENT_MINIMIZED:
                director.enterBackground();
                break;
              case SDL_WINDOWEVENT_RESTORED:
                director.enterForeground();
                director.requestRedraw();
                break;
              case SDL_WINDOWEVENT_EXPOSED:
              case SDL_WINDOWEVENT_SIZE_CHANGED:
              case SDL_WINDOWEVENT_SHOWN:
                director.requestRedraw();
                break;
              default:
                break;
            }
            // Marks a frame as due one interval after the last; an idle pacer could otherwise
            // sleep up to half a second before the redraw.
            pacer.inputArrived();
            break;
          default:
            break;
        }
      } while (running && SDL_PollEvent(&event));
    }
    // The wait may have ended for an event alone, and that event may have ended the game, so both
    // are checked again.
    if (running && !director.endRequested() && pacer.frameDue(director)) pacer.runFrame(director);
  }
  director.end();
  director.setView(nullptr);
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace engine
