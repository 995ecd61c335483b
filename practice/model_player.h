#pragma once

#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/sprite/render_target.h"
#include "engine/sprite/sprite.h"
#include "practice/model_strokes.h"
#include "practice/model_timeline.h"
#include "practice/page_geometry.h"

// Plays a character's model on the paper: each stroke drawn with the game's
// brush along its centre line, in the colour the guide gives it, its number
// disc appearing as it begins. The strokes go into an off-screen target that
// covers only the character, so a frame costs the few stamps laid since the
// last one and one picture, however far the model has come.
//
// It stands in page coordinates, a child of the canvas; when the model has
// played (or is skipped) it hides and tells its owner, who shows the guide.
class ModelPlayer : public engine::Node {
 public:
  static ModelPlayer* create(const PageGeometry& geometry) { return engine::create<ModelPlayer>(geometry); }
  bool init(const PageGeometry& geometry);

  // Plays the model of `character` from its first stroke; `finished` is called
  // once, when the last stroke is drawn or the model is skipped.
  void play(int character, std::function<void()> finished);
  // Ends at once, as if the model had played.
  void skipToEnd();
  // Ends at once without telling the owner (the page is turning).
  void stop();
  bool isPlaying() const { return playing_; }

  void update(float dt) override;

  const ModelTimeline& timeline() const { return timeline_; }
  double clock() const { return clock_; }
  int discsShown() const;
  long long stampsLaid() const { return stampsLaid_; }

 private:
  struct PageStroke {
    std::vector<engine::Vec2> points;  // page coordinates
    std::vector<float> reach;          // length along the line at each point
  };
  void makeTarget();
  void makeDiscs(int character);
  void drawUntil(double seconds);
  void stampAlong(int stroke, float from, float to);
  void finish(bool tell);

  PageGeometry geometry_;
  ModelStrokes model_;
  ModelTimeline timeline_;
  std::vector<PageStroke> strokes_;
  std::vector<engine::Sprite*> discs_;
  engine::RenderTarget* ink_ = nullptr;
  engine::Vec2 inkCorner_;
  engine::Ptr<engine::Sprite> brush_;
  std::function<void()> finished_;
  double clock_ = 0;
  // Drawn so far: whole strokes before `drawnStroke_`, and that one up to `drawnReach_` page points.
  int drawnStroke_ = 0;
  float drawnReach_ = 0;
  bool playing_ = false;
  long long stampsLaid_ = 0;
};
