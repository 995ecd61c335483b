#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/image.h"
#include "engine/sprite/sprite.h"
#include "practice/page_geometry.h"
#include "practice/practice_session.h"

// One thumbnail of the attempt strip: paper frame, the attempt's ink, the
// stamp of its grade and its score in digits, centred on the layer's origin.
//
// The ink is not read by make(): the strip has it read later through showInk(),
// at the size it is shown (a stored picture is 1 MB at full size and a strip
// may hold hundreds). A picture that cannot be read leaves the paper plain,
// with a note that it was not saved.
class ArchiveLayer : public engine::Layer {
 public:
  static ArchiveLayer* create(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
    return engine::create<ArchiveLayer>(std::move(session), geometry);
  }
  bool init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry);

  // Fills the thumbnail of that attempt of the session's player and character.
  void make(int attempt);
  // Adds one digit sprite at (x, y); a negative digit shows its absolute value.
  void setScore(int x, int y, int digit);

  int attempt() const { return attempt_; }
  int grade() const { return grade_; }
  int stampVariant() const { return stampVariant_; }

  // Ink in two steps, so the frame loop never decodes. The first call starts
  // reading the attempt picture on a worker thread, from its file (never from
  // a cached copy), shrunk to the pixels it covers on a screen of
  // `pixelsPerPoint`. The call kFramesToRead frames later puts it on the
  // thumbnail, waiting only if the worker has not finished by then (never in
  // play, where that is 50 ms; in headless runs, whose frames take no time,
  // the fixed count keeps them repeatable). A missing or unreadable picture leaves the thumbnail without
  // ink, with the note in its place, and logs one line; it is read again only once a later write of it
  // lands (the disk had no room when it was judged). Returns whether ink is shown.
  bool showInk(float pixelsPerPoint);
  // Frees the decoded ink; showInk brings it back.
  void dropInk();
  bool inkShown() const { return inkShown_; }
  bool inkLoading() const { return pending_.valid(); }
  bool inkTried() const;
  engine::Sprite* ink() const { return ink_; }
  // The note on a thumbnail whose picture could not be read, or null.
  engine::Node* missingNote() const { return missingNote_; }

  // A thumbnail shows the paper 72.5/260 of its size. Stored pictures, like the
  // frame, already measure in points of this screen (their pixels over the
  // content scale, which follows the screen width), so the ink takes the frame's
  // scale and fills its frame alike on every screen.
  static constexpr float kThumbnailScale = 72.5f / 260;
  static constexpr int kFramesToRead = 3;
  static constexpr int kFrameZ = 39;
  static constexpr int kInkZ = 40;
  static constexpr int kMarkZ = 41;

 private:
  void showMissingNote();

  std::shared_ptr<const PracticeSession> session_;
  PageGeometry geometry_;
  // Whose attempt the thumbnail shows, fixed when it is made.
  int characterNo_ = 0;
  int playerNo_ = 0;
  int grade_ = 3;
  int stampVariant_ = 0;
  int attempt_ = 0;
  engine::Sprite* ink_ = nullptr;
  engine::Node* missingNote_ = nullptr;
  bool inkShown_ = false;
  // The shrunk ink and the stored picture's width and height, from the worker.
  struct ReadInk {
    engine::Image shrunk;
    int width = 0, height = 0;
  };
  std::future<ReadInk> pending_;
  int framesReading_ = 0;
  std::string picturePath_;
  unsigned writesBeforeRead_ = 0;
  bool inkTried_ = false;
};
