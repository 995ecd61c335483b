#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/core/view.h"

namespace engine {

class Renderer;
class Texture;

// Runs the frame loop: one scene at a time, timers and actions in frame time,
// drawing, and the release pool drained once per frame. One per process.
class Director {
 public:
  static Director& instance();

  void setView(View* view);
  View* view() const { return view_.get(); }
  Renderer* renderer() const;

  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double frameInterval() const { return frameInterval_; }
  // When on, the frame rate goes to the log once a second (of frame time; a
  // window that draws only changed frames logs how many it drew).
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool displayStats() const { return displayStats_; }

  // Design space as the view fits it to the screen; zero sizes without a view.
  Size designSize() const;
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  // A picture shown beside the play area on a frame wider than the game (see
  // View::setWidestShape), as if the play area's own background went on:
  // scaled to cover the play area, centred on it, and repeated sideways,
  // mirrored, so that its copies meet edge to edge.
  void setSurround(const std::string& pictureName);
  // Image pixels per design point.
  void setContentScaleFactor(float factor);
  float contentScaleFactor() const { return contentScaleFactor_; }

  // Scenes. A replacement with a fade darkens the old scene to black over the
  // first half of the time, swaps the scenes and brightens the new one over the
  // second half; input is held throughout.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene, float fadeSeconds = 0);
  Scene* runningScene() const { return running_.get(); }
  bool isTransitioning() const { return fade_.active; }
  // Darkness of the fade overlay, 0..255.
  std::uint8_t fadeAlpha() const;

  // The frame loop. While stopped, frames neither draw nor run call-backs.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // One frame of `frameInterval` seconds, drawn.
  void step();
  // One frame of `seconds` (a window's own time since the last): the scene is
  // drawn only when its picture would differ from the one last shown, or a
  // render target was drawn into, or work waits for the drawn frame. True when drawn.
  bool advance(double seconds);
  // Nothing moves by itself: no action, per-frame update, fade or waiting
  // work. Until input arrives or the next call-back is due, frames would
  // change nothing.
  bool isIdle() const;
  // Seconds until the next scheduled call-back; infinity when none is due.
  double secondsToNextCallback() const;
  // The next `advance` draws even if nothing changed (the window was uncovered, say).
  void requestRedraw() { redraw_ = true; }
  // Draws the running scene without advancing time.
  void drawScene();
  // Work that needs the frame just drawn (reading back pixels): runs once, after the next draw.
  void runAfterNextDraw(std::function<void(Renderer&)> work);
  bool hasWorkAfterNextDraw() const { return !afterDraw_.empty(); }
  long long frameCount() const { return frames_; }

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actions() { return actions_; }
  EventDispatcher& events() { return events_; }

  // Input in view pixels; dropped while a fade runs.
  void touchBegan(int id, Vec2 pixel);
  void touchMoved(int id, Vec2 pixel);
  void touchEnded(int id, Vec2 pixel);
  void touchCancelled(int id, Vec2 pixel);
  void keyReleased(Key key);
  Vec2 pixelToDesign(Vec2 pixel) const;

  // The game goes to the background: the application is told, and every
  // file save asked for is finished before this returns, as a device may end
  // a game in the background unasked.
  void enterBackground();
  void enterForeground();

  // Asks the runner to end the game once the current call-back returns; the
  // runner then calls `end`.
  void requestEnd() { endRequested_ = true; }
  bool endRequested() const { return endRequested_; }
  // Finishes every file save asked for (see PendingWrites::finishAtExit), then leaves the
  // running scene and forgets every scene, timer, action and listener.
  void end();

 private:
  Director() = default;
  void swapScenes();
  void tick(double seconds);
  void advanceFade(double seconds);
  // The frame's drawing, without the work that waits for it or presenting.
  void drawFrame(Renderer& target);
  void drawSurround(Renderer& target);

  struct Fade {
    bool active = false;
    bool swapped = false;
    double duration = 0;
    double elapsed = 0;
  } fade_;
  double frameInterval_ = 1.0 / 60;
  bool displayStats_ = false;
  float contentScaleFactor_ = 1;
  bool animating_ = true;
  bool redraw_ = false;
  bool endRequested_ = false;
  // The fingerprint of the frame last shown by `advance`.
  bool shown_ = false;
  std::uint64_t shownFingerprint_ = 0;
  double sinceStats_ = 0;
  int drawnSinceStats_ = 0;
  long long frames_ = 0;
  std::string surroundName_;
  Ptr<Texture> surround_;
  std::vector<std::function<void(Renderer&)>> afterDraw_;
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  // Declared last so that scenes go before the services their nodes unregister from.
  Ptr<View> view_;
  Ptr<Scene> running_;
  Ptr<Scene> next_;
};

}  // namespace engine
