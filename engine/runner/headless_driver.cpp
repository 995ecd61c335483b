/*
 * Plays a script against the game by turning commands into director calls. launch has to come
 * first, since it gives the director its in-memory view. Of the commands, only wait and drag move
 * time on, through step; touches, keys and background changes act between frames. step also
 * decides whether a frame's drawing can be left out, which is why its callers tell it which frame
 * is the last of their run.
 */
#include "engine/runner/headless_driver.h"

#include <cmath>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"
#include "engine/runner/headless_script.h"

namespace engine {

std::optional<HeadlessDriver::Script> HeadlessDriver::parse(const std::string& text, std::string& error) {
  return parseHeadlessScript(text, error);
}

HeadlessDriver::HeadlessDriver(int pixelWidth, int pixelHeight) : width_(pixelWidth), height_(pixelHeight) {}

HeadlessDriver::~HeadlessDriver() { Director::instance().end(); }

bool HeadlessDriver::launch(Application& application) {
  // Silenced before the launch, so that sound the application starts while launching is covered
  // too.
  Audio::instance().setSilent(true);
  application.initContextAttributes();
  View* view = View::createInMemory("Tenarai", width_, height_);
  if (!view) return false;
  Director::instance().setView(view);
  return application.applicationDidFinishLaunching();
}

void HeadlessDriver::step(bool seen) {
  Director& director = Director::instance();
  Renderer* renderer = director.renderer();
  // Drawing is skipped only if the caller does not need this frame seen, drawing every frame is
  // off, and no queued work needs the drawn result.
  const bool skip = !seen && !drawEveryFrame_ && !director.hasWorkAfterNextDraw();
  if (renderer) renderer->setScreenDrawsSkipped(skip);
  director.step();
  // The renderer may have changed during the frame; the director's is the one to restore.
  if (Renderer* current = director.renderer()) current->setScreenDrawsSkipped(false);
}

void HeadlessDriver::wait(double seconds) {
  // Rounds to the nearest whole frame: at 1/60 s each, 0.5 s gives 30 frames, while 0.004 s is
  // 0.24 of a frame and gives none.
  const long frames = std::lround(seconds / Director::instance().frameInterval());
  for (long i = 0; i < frames; ++i) step(i == frames - 1);
}

void HeadlessDriver::touchDown(Vec2 pixel, int id) { Director::instance().touchBegan(id, pixel); }
void HeadlessDriver::touchMove(Vec2 pixel, int id) { Director::instance().touchMoved(id, pixel); }
void HeadlessDriver::touchUp(Vec2 pixel, int id) { Director::instance().touchEnded(id, pixel); }

void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds, int id) {
  touchDown(from, id);
  // At least one frame runs, so even a drag of zero seconds makes a move. Over 4 frames from x 0
  // to 100, the moves land on 25, 50, 75 and 100. The last move and the release both follow the
  // final frame, with none between them.
  const long frames = std::max(1L, std::lround(seconds / Director::instance().frameInterval()));
  for (long i = 1; i <= frames; ++i) {
    step(i == frames);
    touchMove(from + (to - from) * (static_cast<float>(i) / frames), id);
  }
  touchUp(to, id);
}

void HeadlessDriver::pressKey(Key key) { Director::instance().keyReleased(key); }

void HeadlessDriver::enterBackground() { Director::instance().enterBackground(); }

void HeadlessDriver::enterForeground() { Director::instance().enterForeground(); }

Image HeadlessDriver::screenshot() {
  Director& director = Director::instance();
  if (!director.renderer()) return {};
  if (director.frameCount() == 0) director.drawScene();
  return director.renderer()->readPixels();
}

bool HeadlessDriver::saveScreenshot(const std::string& path) {
  const std::vector<std::uint8_t> png = encodePng(screenshot());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Writing no bytes does not put the stream in a failed state, so an empty encoding is tested
  // separately.
  if (png.empty() || !out) {
    log("cannot write screenshot %s", path.c_str());
    return false;
  }
  return true;
}

bool HeadlessDriver::run(const Script& script, const std::string& outputDirectory) {
  bool ok = true;
  Director& director = Director::instance();
  for (const Command& command : script.commands) {
    // The game ended itself: what the script asks after that has no game to reach.
    if (director.endRequested()) break;
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, Wait>) wait(c.seconds);
          if constexpr (std::is_same_v<T, TouchDown>) touchDown(c.pixel, c.id);
          if constexpr (std::is_same_v<T, TouchMove>) touchMove(c.pixel, c.id);
          if constexpr (std::is_same_v<T, TouchUp>) touchUp(c.pixel, c.id);
          if constexpr (std::is_same_v<T, Drag>) drag(c.from, c.to, c.seconds);
          if constexpr (std::is_same_v<T, PressKey>) pressKey(c.key);
          if constexpr (std::is_same_v<T, Background>) enterBackground();
          if constexpr (std::is_same_v<T, Foreground>) enterForeground();
          // The save stands left of && so that it runs even after an earlier one failed; one
          // failure keeps the result false.
          if constexpr (std::is_same_v<T, Screenshot>)
            ok = saveScreenshot(outputDirectory + "/" + c.file) && ok;
        },
        command);
  }
  if (director.endRequested()) director.end();
  return ok;
}

}  // namespace engine
