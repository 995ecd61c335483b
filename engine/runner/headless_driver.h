#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/input.h"
#include "engine/render/image.h"

namespace engine {

class Application;

// A scripted session without a display or a sound device: the software
// renderer draws into memory, time advances by whole frames, and the same
// script gives the same pixels on every run.
class HeadlessDriver {
 public:
  struct Wait {
    double seconds;
  };
  struct TouchDown {
    Vec2 pixel;
    int id;
  };
  struct TouchMove {
    Vec2 pixel;
    int id;
  };
  struct TouchUp {
    Vec2 pixel;
    int id;
  };
  struct Drag {
    Vec2 from, to;
    double seconds;
  };
  struct PressKey {
    Key key;
  };
  struct Screenshot {
    std::string file;
  };
  struct Background {};
  struct Foreground {};
  using Command =
      std::variant<Wait, TouchDown, TouchMove, TouchUp, Drag, PressKey, Screenshot, Background, Foreground>;
  struct Script {
    std::vector<Command> commands;
  };

  // The whole script, or the first bad line as "line N: why".
  static std::optional<Script> parse(const std::string& text, std::string& error);

  HeadlessDriver(int pixelWidth, int pixelHeight);
  ~HeadlessDriver();

  // Makes the in-memory view, then launches the application on it.
  bool launch(Application& application);

  // By default a run of frames draws the screen only on its last frame (and on
  // frames with work waiting for the drawn frame): nothing else can read the
  // screen in between, so the results are the same, far sooner.
  void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }

  void wait(double seconds);
  void touchDown(Vec2 pixel, int id = 0);
  void touchMove(Vec2 pixel, int id = 0);
  void touchUp(Vec2 pixel, int id = 0);
  // Down at `from`, one move per frame along the line, up at `to`.
  void drag(Vec2 from, Vec2 to, double seconds, int id = 0);
  void pressKey(Key key);
  // Sends the application to the background and returns once every file save
  // asked for is on disk, as a device may end a game in the background unasked.
  void enterBackground();
  void enterForeground();
  // The frame last drawn (one is drawn first if none was).
  Image screenshot();
  bool saveScreenshot(const std::string& path);

  // Runs every command; screenshots go to `outputDirectory`. False when a step failed.
  bool run(const Script& script, const std::string& outputDirectory);

 private:
  // One frame; `seen` when its screen may be read before the next frame.
  void step(bool seen);

  int width_, height_;
  bool drawEveryFrame_ = false;
};

}  // namespace engine
