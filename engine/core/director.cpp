/*
 * Advances the game frame by frame and decides when a picture goes to the screen. Both ways to run
 * a frame go through tick: step uses the fixed interval and draws unconditionally, while advance
 * first draws for a fingerprint and then draws again and presents only if there is a reason to.
 * Scene replacements are merely recorded when asked for and carried out inside tick. Each frame
 * ends by draining the release pool, once nothing in it is needed any more. Without a view, time
 * still passes but nothing is drawn.
 */
#include "engine/core/director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

Director& Director::instance() {
  static Director director;
  return director;
}

void Director::setView(View* view) { view_ = view; }

Renderer* Director::renderer() const { return view_ ? &view_->renderer() : nullptr; }

// Stores just the name; the picture is loaded by the first frame that has room beside the play
// area. Dropping the old picture is what makes a new name take effect.
void Director::setSurround(const std::string& pictureName) {
  surroundName_ = pictureName;
  surround_ = nullptr;
}

void Director::setContentScaleFactor(float factor) {
  contentScaleFactor_ = factor;
  Texture::setContentScaleFactor(factor);
}

Size Director::designSize() const { return view_ ? view_->designSize() : Size{}; }
Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size{}; }
Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2{}; }

Vec2 Director::pixelToDesign(Vec2 pixel) const { return view_ ? view_->pixelToDesign(pixel) : pixel; }

// The first scene enters at once and must not be null. With a scene already running, the change
// waits for the next tick.
void Director::runWithScene(Scene* scene) {
  if (running_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  scene->onEnter();
}

// Safe to call from a call-back of the running scene, which stays in place until tick swaps it. A
// null scene is ignored, and a second request before the swap replaces the first and restarts the
// fade.
void Director::replaceScene(Scene* scene, float fadeSeconds) {
  if (!scene) return;
  next_ = scene;
  fade_ = {};
  if (fadeSeconds > 0) {
    fade_ = {true, false, fadeSeconds, 0};
    // The lifts of open touches are held back during the fade, so without this their listeners
    // would never hear of an end.
    events_.cancelAllTouches();
  }
}

void Director::swapScenes() {
  Ptr<Scene> leaving = running_;
  running_ = next_;
  // Cleared before the new scene enters, because its onEnter may itself ask for a replacement,
  // which must not be wiped out.
  next_ = nullptr;
  if (leaving) {
    leaving->onExit();
    leaving->cleanup();
    // The old scene has to be released before the cache is swept, or its pictures would still
    // count as used.
    leaving = nullptr;
  }
  // The pictures only the old scene showed go now; those the new one shares stay cached.
  ImageCache::instance().dropUnused();
  if (running_) running_->onEnter();
}

// A one-second fade at 1/60 swaps on the 30th frame and ends on the 60th. One shorter than a frame
// does both in a single call.
void Director::advanceFade(double seconds) {
  fade_.elapsed += seconds;
  if (!fade_.swapped && fade_.elapsed + 1e-7 >= fade_.duration / 2) {
    // Set before the swap: if the entering scene starts another fade, that one must keep its own
    // false.
    fade_.swapped = true;
    swapScenes();
  }
  if (fade_.elapsed + 1e-7 >= fade_.duration) fade_ = {};
}

// For a fade of 2 s, half is 1: at 0.5 s the darkness is 0.5 and the result 128, at 1 s it is 255,
// at 1.5 s 128 again. The clamp is needed because the swap may come a hair early, which puts the
// value just above 1.
std::uint8_t Director::fadeAlpha() const {
  if (!fade_.active) return 0;
  const double half = fade_.duration / 2;
  const double darkness = fade_.swapped ? 1 - (fade_.elapsed - half) / half : fade_.elapsed / half;
  return static_cast<std::uint8_t>(std::lround(std::clamp(darkness, 0.0, 1.0) * 255));
}

// A swap without a fade comes first, so that the new scene gets this frame's timers and actions.
// The fade comes last, so one that a timer starts already advances in the same frame.
void Director::tick(double seconds) {
  ++frames_;
  if (next_ && !fade_.active) swapScenes();
  scheduler_.tick(seconds);
  actions_.tick(seconds);
  if (fade_.active) advanceFade(seconds);
}

void Director::step() {
  if (!animating_) return;
  tick(frameInterval_);
  drawScene();
  // At 1/60 this logs every 60th frame. The lower bound of 1 avoids a division by zero when the
  // interval is longer than 2 s.
  if (displayStats_ && frames_ % std::max(1L, std::lround(1 / frameInterval_)) == 0)
    log("frame %lld at %.3f s", frames_, scheduler_.time());
  ReleasePool::drain();
}

bool Director::advance(double seconds) {
  if (!animating_) return false;
  // Time beyond a frame (slept while nothing moved, or a late frame) reaches
  // the timers alone: a fade or an action that one of them starts begins with
  // this frame instead of having the whole gap behind it already.
  if (seconds > frameInterval_) scheduler_.tick(seconds - frameInterval_);
  tick(std::min(seconds, frameInterval_));
  bool drawn = false;
  if (Renderer* target = renderer()) {
    target->beginFingerprint();
    drawFrame(*target);
    const std::uint64_t fingerprint = target->endFingerprint();
    // Asked on every pass, not inside the condition below, where short-circuiting could skip the
    // call.
    const bool targetsChanged = target->takeTargetsChanged();
    if (redraw_ || targetsChanged || !afterDraw_.empty() || !shown_ || fingerprint != shownFingerprint_) {
      drawScene();
      shown_ = true;
      shownFingerprint_ = fingerprint;
      redraw_ = false;
      drawn = true;
    }
  }
  if (displayStats_) {
    sinceStats_ += seconds;
    drawnSinceStats_ += drawn ? 1 : 0;
    if (sinceStats_ >= 1) {
      log("%d frames drawn in %.2f s", drawnSinceStats_, sinceStats_);
      sinceStats_ = 0;
      drawnSinceStats_ = 0;
    }
  }
  ReleasePool::drain();
  return drawn;
}

// Plain timers do not count, since a loop can sleep until secondsToNextCallback. A waiting scene
// does, because only a tick swaps it in.
bool Director::isIdle() const {
  return !fade_.active && !next_ && afterDraw_.empty() && !redraw_ && !actions_.hasRunning() &&
         !scheduler_.hasRunningUpdates();
}

double Director::secondsToNextCallback() const {
  return animating_ ? scheduler_.secondsToNextCallback() : std::numeric_limits<double>::infinity();
}

// Needs a view; the callers make sure of it by getting the renderer first. The scene and the fade
// are both drawn inside the clip.
void Director::drawFrame(Renderer& target) {
  target.clear({0, 0, 0, 255});
  drawSurround(target);
  const Rect area = view_->playArea();
  const bool narrower = area.size.width < view_->frameSize().width;
  if (narrower) target.pushClip(area);
  if (running_) running_->visit(target, view_->designToPixels(), 1.0f);
  if (const std::uint8_t alpha = fadeAlpha(); alpha > 0) {
    // The fade darkens the game; the surround beside it stays as it is.
    const float x0 = area.minX(), y0 = area.minY(), x1 = area.maxX(), y1 = area.maxY();
    const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    target.fillQuad(corners, {0, 0, 0, alpha});
  }
  if (narrower) target.popClip();
}

void Director::drawSurround(Renderer& target) {
  const Rect area = view_->playArea();
  const Size frame = view_->frameSize();
  if (surroundName_.empty() || area.size.width >= frame.width) return;
  if (!surround_) surround_ = ImageCache::instance().load(surroundName_);
  if (!surround_) return;
  const Size points = surround_->contentSize();
  float width = points.width * view_->scaleX(), height = points.height * view_->scaleY();
  // The loop below moves outward by the width, so a width of zero would keep it from ending.
  if (width <= 0 || height <= 0) return;
  // Enlarges where needed but never shrinks. A play area of 900 by 1000 and a picture of 600 by
  // 800 give 1.5 and 1.25, so the picture becomes 900 by 1200 and starts 100 pixels above the
  // area.
  const float cover = std::max({1.0f, area.size.width / width, area.size.height / height});
  width *= cover;
  height *= cover;
  const float top = area.minY() + (area.size.height - height) / 2, bottom = top + height;
  const float middleLeft = area.minX() + (area.size.width - width) / 2;
  const Rect sides[2] = {{{0, 0}, {area.minX(), frame.height}},
                         {{area.maxX(), 0}, {frame.width - area.maxX(), frame.height}}};
  for (int side = 0; side < 2; ++side) {
    target.pushClip(sides[side]);
    const float direction = side == 0 ? -1.0f : 1.0f;
    // Copy 0 is the one centred on the play area; it is drawn too, as it may reach into the side
    // strip. With an area from 500 to 1500 and a width of 1200 it starts at 400, copy 1 on the
    // left spans -800 to 400, and copy 2 ends the loop.
    for (int i = 0;; ++i) {
      const float left = middleLeft + direction * static_cast<float>(i) * width, right = left + width;
      if (right < 0 || left > frame.width) break;
      // Every other copy mirrored, so that neighbours share their edge columns.
      const float u0 = i % 2 == 0 ? 0.0f : 1.0f, u1 = 1 - u0;
      const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
      const Vec2 uv[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
      target.drawTexture(*surround_, corners, uv, {255, 255, 255, 255});
    }
    target.popClip();
  }
}

void Director::drawScene() {
  Renderer* target = renderer();
  if (!target) return;
  drawFrame(*target);
  // Taken out first, so that a job that asks for more work adds it to the next draw instead of the
  // list being walked.
  auto work = std::move(afterDraw_);
  afterDraw_.clear();
  for (auto& job : work) job(*target);
  target->present();
}

void Director::runAfterNextDraw(std::function<void(Renderer&)> work) {
  afterDraw_.push_back(std::move(work));
}

void Director::touchBegan(int id, Vec2 pixel) {
  // A touch beside the play area reaches nothing, nor do its moves and its lift.
  if (view_ && !view_->inPlayArea(pixel)) return;
  if (!fade_.active && animating_) events_.touchBegan(id, pixelToDesign(pixel));
}
void Director::touchMoved(int id, Vec2 pixel) {
  if (!fade_.active && animating_) events_.touchMoved(id, pixelToDesign(pixel));
}
void Director::touchEnded(int id, Vec2 pixel) {
  if (!fade_.active && animating_) events_.touchEnded(id, pixelToDesign(pixel));
}
// Passed on even during a fade or while stopped, so that an open touch can still be closed.
void Director::touchCancelled(int id, Vec2 pixel) { events_.touchCancelled(id, pixelToDesign(pixel)); }
void Director::keyReleased(Key key) {
  if (!fade_.active && animating_) events_.keyReleased(key);
}

void Director::enterBackground() {
  // Told before the wait, so that saves the application asks for in this call are waited for as
  // well.
  if (Application* application = Application::instance()) application->applicationDidEnterBackground();
  PendingWrites::instance().waitForAll();
}

void Director::enterForeground() {
  if (Application* application = Application::instance()) application->applicationWillEnterForeground();
}

void Director::end() {
  // A save asked for in the last frame must not be lost with the after-draw
  // work, and one the disk had no room for gets a last try and is named.
  PendingWrites::instance().finishAtExit();
  // The scene leaves while the scheduler, actions and events are still intact, as its nodes
  // unregister from them.
  if (running_) {
    running_->onExit();
    running_->cleanup();
  }
  running_ = nullptr;
  next_ = nullptr;
  fade_ = {};
  afterDraw_.clear();
  scheduler_.clear();
  actions_.clear();
  events_.clear();
  ReleasePool::drain();
  // Back to starting values, so that the same director can run a new scene. The view, the frame
  // interval and the surround's name stay set.
  frames_ = 0;
  animating_ = true;
  redraw_ = false;
  endRequested_ = false;
  shown_ = false;
  surround_ = nullptr;
}

}  // namespace engine
