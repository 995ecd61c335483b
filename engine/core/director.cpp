/*
 * Runs one frame at a time and decides which scene is shown. step advances timers, then actions,
 * then the fade, draws, and drains the release pool. replaceScene merely stores the next scene in
 * next_; swapScenes makes it current, either at the start of a later step or halfway through a
 * fade. Without a view, time still advances but nothing is drawn.
 */
#include "engine/core/director.h"

#include <algorithm>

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

void Director::setContentScaleFactor(float factor) {
  contentScaleFactor_ = factor;
  Texture::setContentScaleFactor(factor);
}

Size Director::designSize() const { return view_ ? view_->designSize() : Size{}; }
Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size{}; }
Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2{}; }

Vec2 Director::pixelToDesign(Vec2 pixel) const { return view_ ? view_->pixelToDesign(pixel) : pixel; }

void Director::runWithScene(Scene* scene) {
  // The first scene enters at once; later calls wait for a step like other replacements.
  if (running_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  scene->onEnter();
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
  if (!scene) return;
  next_ = scene;
  fade_ = {};
  if (fadeSeconds > 0) {
    fade_ = {true, false, fadeSeconds, 0};
    // touchEnded is dropped during a fade, so open touches are closed now.
    events_.cancelAllTouches();
  }
}

void Director::swapScenes() {
  Ptr<Scene> leaving = running_;
  running_ = next_;
  next_ = nullptr;
  if (leaving) {
    leaving->onExit();
    leaving->cleanup();
    // Let go before the cache is swept, so that the old scene's nodes can release their pictures
    // first.
    leaving = nullptr;
  }
  // The pictures only the old scene showed go now; those the new one shares stay cached.
  ImageCache::instance().dropUnused();
  if (running_) running_->onEnter();
}

void Director::advanceFade() {
  fade_.elapsed += frameInterval_;
  // For a 1 s fade at 1/60 s per frame, the swap comes on the 30th frame and the end on the 60th.
  if (!fade_.swapped && fade_.elapsed + 1e-7 >= fade_.duration / 2) {
    fade_.swapped = true;
    swapScenes();
  }
  if (fade_.elapsed + 1e-7 >= fade_.duration) fade_ = {};
}

std::uint8_t Director::fadeAlpha() const {
  if (!fade_.active) return 0;
  const double half = fade_.duration / 2;
  // With duration 1, at 0.25 s the darkness is 0.25 / 0.5 = 0.5, alpha 128; at 0.75 s, after the
  // swap, 1 - 0.25 / 0.5 gives 128 again.
  const double darkness = fade_.swapped ? 1 - (fade_.elapsed - half) / half : fade_.elapsed / half;
  return static_cast<std::uint8_t>(std::lround(std::clamp(darkness, 0.0, 1.0) * 255));
}

void Director::step() {
  if (!animating_) return;
  ++frames_;
  if (next_ && !fade_.active) swapScenes();
  scheduler_.tick(frameInterval_);
  actions_.tick(frameInterval_);
  if (fade_.active) advanceFade();
  drawScene();
  // max keeps the divisor from being 0 when an interval above 2 s rounds to no frames per second.
  if (displayStats_ && frames_ % std::max(1L, std::lround(1 / frameInterval_)) == 0)
    log("frame %lld at %.3f s", frames_, scheduler_.time());
  ReleasePool::drain();
}

void Director::drawScene() {
  Renderer* target = renderer();
  if (!target) return;
  target->clear({0, 0, 0, 255});
  if (running_) running_->visit(*target, view_->designToPixels(), 1.0f);
  if (const std::uint8_t alpha = fadeAlpha(); alpha > 0) {
    // The scene is drawn in the view's frame, which a window may scale to output of another size.
    const Size frame = view_->frameSize();
    const float w = frame.width, h = frame.height;
    const Vec2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    target->fillQuad(corners, {0, 0, 0, alpha});
  }
  // Taken out first, so a job that queues more work has it run after the next draw, not in this
  // loop.
  auto work = std::move(afterDraw_);
  afterDraw_.clear();
  for (auto& job : work) job(*target);
  target->present();
}

void Director::runAfterNextDraw(std::function<void(Renderer&)> work) {
  afterDraw_.push_back(std::move(work));
}

void Director::touchBegan(int id, Vec2 pixel) {
  if (!fade_.active && animating_) events_.touchBegan(id, pixelToDesign(pixel));
}
void Director::touchMoved(int id, Vec2 pixel) {
  if (!fade_.active && animating_) events_.touchMoved(id, pixelToDesign(pixel));
}
void Director::touchEnded(int id, Vec2 pixel) {
  if (!fade_.active && animating_) events_.touchEnded(id, pixelToDesign(pixel));
}
// Passes even during a fade or while stopped, so that claimers still learn that their touch is
// over.
void Director::touchCancelled(int id, Vec2 pixel) { events_.touchCancelled(id, pixelToDesign(pixel)); }
void Director::keyReleased(Key key) {
  if (!fade_.active && animating_) events_.keyReleased(key);
}

void Director::end() {
  // A save asked for in the last frame must not be lost with the after-draw work.
  PendingWrites::instance().waitForAll();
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
  frames_ = 0;
  animating_ = true;
}

}  // namespace engine
