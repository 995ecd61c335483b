/*
 * Animates a character's strokes by stamping a tinted brush into an off-screen target as time
 * passes. play converts the grid lines to page points, builds the timeline and the target, and
 * starts the updates; each update advances the clock and has drawUntil lay only the stamps that
 * are new since the last frame. drawnStroke_ and drawnReach_ carry that position from frame to
 * frame. Every ending goes through finish, which resets the state before it tells the owner.
 */
#include "practice/model_player.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "practice/guide_discs.h"

namespace {

// The brush picture in white, so that the node's colour tints it.
engine::Sprite* whiteBrush() {
  // Only the colour bytes of each four-byte pixel are overwritten; the alpha, which holds the
  // brush's shape, stays. Tinting multiplies, so a black brush would remain black in every colour.
  engine::Image white = engine::decodeImageFile(engine::Files::instance().fullPath("black.png"));
  if (white.empty()) return nullptr;
  for (std::size_t k = 0; k < white.pixels.size(); k += 4)
    white.pixels[k] = white.pixels[k + 1] = white.pixels[k + 2] = 255;
  return engine::Sprite::createWithTexture(engine::Texture::create(std::move(white)));
}

}  // namespace

bool ModelPlayer::init(const PageGeometry& geometry) {
  geometry_ = geometry;
  brush_ = whiteBrush();
  setVisible(false);
  return true;
}

void ModelPlayer::play(int character, std::function<void()> finished) {
  // Ends a model still playing without calling its callback, and drops its target before a new one
  // is made.
  finish(false);
  model_ = modelStrokesOf(character);
  std::vector<std::vector<engine::Vec2>> lines;
  strokes_.clear();
  for (const ModelStroke& stroke : model_.strokes) {
    lines.push_back(stroke.line);
    PageStroke& page = strokes_.emplace_back();
    float reach = 0;
    for (engine::Vec2 q : stroke.line) {
      const engine::Vec2 p = geometry_.gridPoint(q.x, q.y);
      // Running length in page points, which stampAlong searches: gaps of 5 and 10 give 0, 5, 15.
      // The timeline below measures the same line in grid units.
      if (!page.points.empty()) reach += page.points.back().distance(p);
      page.points.push_back(p);
      page.reach.push_back(reach);
    }
  }
  timeline_ = ModelTimeline(lines);
  // With nothing to draw, the callback runs before play returns, so the owner must be ready for it
  // at the time of the call.
  if (strokes_.empty() || !brush_) {
    if (finished) finished();
    return;
  }
  makeTarget();
  makeDiscs(character);
  finished_ = std::move(finished);
  clock_ = 0;
  drawnStroke_ = 0;
  drawnReach_ = 0;
  playing_ = true;
  setVisible(true);
  scheduleUpdate();
  // Lays the first stamp and shows the first disc at once, without waiting for an update.
  drawUntil(0);
}

// Sizes the target to the box around all points, widened by half the brush and 2 more so that
// stamps at the edge are not cut: a 100 by 60 box with a brush of 20 gives 124 by 84. If creation
// fails, nothing is drawn but the clock still runs to the end and the owner is told.
void ModelPlayer::makeTarget() {
  engine::Vec2 low = strokes_.front().points.front(), high = low;
  for (const PageStroke& stroke : strokes_)
    for (engine::Vec2 p : stroke.points) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
  const engine::Size brush = brush_->contentSize();
  const float margin = std::max(brush.width, brush.height) / 2 + 2;
  const engine::Size size{std::ceil(high.x - low.x + 2 * margin), std::ceil(high.y - low.y + 2 * margin)};
  ink_ = engine::RenderTarget::create(size);
  if (!ink_) return;
  inkCorner_ = {low.x - margin, low.y - margin};
  ink_->setPosition(inkCorner_.x + size.width / 2, inkCorner_.y + size.height / 2);
  addChild(ink_, 0);
}

void ModelPlayer::makeDiscs(int character) {
  // finish only hides the discs, so those of the previous play are removed here.
  for (engine::Sprite* disc : discs_) removeChild(disc, true);
  discs_.clear();
  const GuideDiscs guide = guideDiscsOf(character, model_, geometry_);
  for (std::size_t i = 0; i < guide.textures.size(); ++i) {
    engine::Sprite* disc = engine::Sprite::createWithTexture(guide.textures[i].get());
    disc->setScale(guide.scale);
    disc->setPosition(geometry_.gridPoint(model_.strokes[i].disc.x, model_.strokes[i].disc.y));
    disc->setVisible(false);
    addChild(disc, 1);
    discs_.push_back(disc);
  }
}

void ModelPlayer::update(float dt) {
  if (!playing_) return;
  clock_ += dt;
  drawUntil(clock_);
  if (clock_ >= timeline_.duration()) finish(true);
}

void ModelPlayer::skipToEnd() {
  if (playing_) finish(true);
}

void ModelPlayer::stop() { finish(false); }

void ModelPlayer::finish(bool tell) {
  const bool wasPlaying = playing_;
  playing_ = false;
  unscheduleUpdate();
  setVisible(false);
  // The model's picture is as large as the character: not kept between plays.
  if (ink_) removeChild(ink_, true);
  ink_ = nullptr;
  for (engine::Sprite* disc : discs_) disc->setVisible(false);
  // The callback is moved out and the member cleared before the call, so the owner may start
  // another play from inside it. `wasPlaying` keeps a repeated ending from telling twice.
  std::function<void()> finished = std::move(finished_);
  finished_ = nullptr;
  if (tell && wasPlaying && finished) finished();
}

int ModelPlayer::discsShown() const {
  return static_cast<int>(
      std::count_if(discs_.begin(), discs_.end(), [](engine::Sprite* d) { return d->isVisible(); }));
}

void ModelPlayer::drawUntil(double seconds) {
  const ModelTimeline::Progress progress = timeline_.at(seconds);
  const int count = static_cast<int>(strokes_.size());
  if (!ink_) return;
  ink_->begin();
  while (drawnStroke_ < count) {
    const int i = drawnStroke_;
    // During the pause between strokes the timeline already names the next stroke; this stops its
    // disc and first stamp from appearing early.
    if (seconds < timeline_.startOf(i)) break;
    if (static_cast<std::size_t>(i) < discs_.size()) discs_[static_cast<std::size_t>(i)]->setVisible(true);
    const float whole = strokes_[static_cast<std::size_t>(i)].reach.back();
    // A slow frame may pass several strokes, so each one left behind is completed before the loop
    // reaches the current one. drawnReach_ restarts at 0 for the next stroke.
    if (i < progress.stroke) {
      stampAlong(i, drawnReach_, whole);
      ++drawnStroke_;
      drawnReach_ = 0;
      continue;
    }
    const double length = timeline_.lengthOf(i);
    stampAlong(i, drawnReach_, length > 0 ? static_cast<float>(progress.length / length) * whole : whole);
    break;
  }
  ink_->end();
}

void ModelPlayer::stampAlong(int stroke, float from, float to) {
  const PageStroke& line = strokes_[static_cast<std::size_t>(stroke)];
  const auto pointAt = [&line](float reach) {
    // Finds the first point beyond `reach` and interpolates from the one before: with reaches 0,
    // 5, 15, a reach of 10 lies halfway between the last two.
    const auto next = std::upper_bound(line.reach.begin(), line.reach.end(), reach);
    if (next == line.reach.end()) return line.points.back();
    const std::size_t k = static_cast<std::size_t>(next - line.reach.begin());
    if (k == 0) return line.points.front();
    const float span = line.reach[k] - line.reach[k - 1];
    const float t = span > 0 ? (reach - line.reach[k - 1]) / span : 0;
    return line.points[k - 1] + (line.points[k] - line.points[k - 1]) * t;
  };
  brush_->setColor(guideColourOf(stroke));
  const bool toTheEnd = to >= line.reach.back();
  float reach = from;
  // One stamp a design point, as the player's own brush lays them.
  for (; reach <= to; reach += 1) {
    brush_->setPosition(pointAt(reach) - inkCorner_);
    ink_->drawNode(brush_.get());
    ++stampsLaid_;
  }
  if (toTheEnd) {
    brush_->setPosition(line.points.back() - inkCorner_);
    ink_->drawNode(brush_.get());
    ++stampsLaid_;
  }
  // Keeps the next stamp's place, not `to`, so spacing stays even across frames: drawing to 2.5
  // stamps 0, 1, 2 and leaves 3.
  drawnReach_ = reach;
}
