#pragma once

#include "engine/core/node.h"
#include "engine/render/sprite.h"

// One thumbnail of the attempt strip: paper frame, the attempt's ink, the
// stamp of its grade and its score in digits, centred on the layer's origin.
//
// The ink is not read by make(): the strip decodes it later, at the size it is
// shown, through showInk() (a stored picture is 1 MB at full size and a strip
// may hold hundreds).
class ArchiveLayer : public engine::Layer {
 public:
  static ArchiveLayer* create() { return engine::create<ArchiveLayer>(); }
  bool init() override;

  // Fills the thumbnail of that attempt of the stored player and character.
  void make(int attempt);
  // Adds one digit sprite at (x, y); a negative digit shows its absolute value.
  void setScore(int x, int y, int digit);

  int attempt() const { return attempt_; }
  int grade() const { return grade_; }
  int stampVariant() const { return stampVariant_; }

  // Reads the attempt picture from its file (never from a cached copy) and
  // keeps it at the pixel size it is shown at on a screen of `pixelsPerPoint`.
  // A missing or unreadable picture leaves the thumbnail without ink and logs
  // one line; it is not read again. A picture still being written is left for
  // a later call. Returns whether ink is shown.
  bool showInk(float pixelsPerPoint);
  // Frees the decoded ink; showInk brings it back.
  void dropInk();
  bool inkShown() const { return inkShown_; }
  bool inkTried() const { return inkTried_; }
  engine::Sprite* ink() const { return ink_; }

  static constexpr int kFrameZ = 39;
  static constexpr int kInkZ = 40;
  static constexpr int kMarkZ = 41;

 private:
  int characterNo_ = 0;
  int playerNo_ = 0;
  int grade_ = 3;
  int stampVariant_ = 0;
  float fixRate_ = 1;
  int attempt_ = 0;
  engine::Sprite* ink_ = nullptr;
  bool inkShown_ = false;
  bool inkTried_ = false;
};
