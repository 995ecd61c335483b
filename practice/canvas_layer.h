#pragma once

#include <functional>
#include <memory>

#include "chardata/app_data.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/sprite/render_target.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/menu.h"
#include "practice/page_geometry.h"
#include "practice/practice_session.h"

// The paper the player writes on. It keeps the ink in an off-screen target and
// lays it while the page allows, and after judging shows the stroke-order
// guide, a faint model of the character and a mark at every missed point. It
// judges nothing: the page decides when a touch may ink and what to show.
//
// Its children stand in page coordinates, so they are where they belong while
// the layer rests at (0, 0); the page slides the whole layer between pages.
class CanvasLayer : public engine::Layer {
 public:
  static CanvasLayer* create(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
    return engine::create<CanvasLayer>(std::move(session), geometry);
  }
  bool init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry);

  static constexpr int kInkTag = 602;
  static constexpr int kGuideMenuTag = 605;
  static constexpr int kCheckTagBase = 700;
  static constexpr int kArchivePictureTag = 898;

  virtual engine::Sprite* getMissImg() const { return missImg_.get(); }
  virtual void setMissImg(engine::Sprite* sprite) { missImg_ = sprite; }
  virtual bool getCanvasLock() const { return canvasLock_; }
  virtual void setCanvasLock(bool lock) { canvasLock_ = lock; }
  virtual int getArchiveNum() const { return archiveNum_; }
  virtual void setArchiveNum(int attempt) { archiveNum_ = attempt; }
  virtual engine::Menu* getGuideMenu() const { return guideMenu_.get(); }
  virtual void setGuideMenu(engine::Menu* menu) { guideMenu_ = menu; }

  // Sets the session's character's pictures and makes its check marks, hidden.
  void load();
  void makeCheck(engine::Vec2 gridPoint);
  void clearCheck();
  void hideCheck();
  // Shows the marks of the points missed in attempt getArchiveNum().
  void showCheck();
  void showGuide();
  void hideGuide();
  void guideNavi(engine::MenuItem* sender);
  // The page takes the guide button's taps (to play the model) instead of the plain toggle.
  void setGuideButtonHandler(std::function<void()> handler) { guideButtonHandler_ = std::move(handler); }
  void loadDataSet(bool flag) { dataSet_ = flag; }
  // The miss label hangs below the paper; where whatever stands below reaches
  // higher than `y`, the label rises onto the paper's lower margin to stay in sight.
  void keepMissLabelAbove(float y);

  // Lays ink from page point `a` back toward `b` as a move of the finger does,
  // `b` itself left for the move before.
  void inkLine(engine::Vec2 a, engine::Vec2 b);

  // Fresh, empty ink.
  void clearCanvas();
  void clearObject(int tag);

  // Writes the ink as the picture of that attempt ("paper%d_%d_%d.png" in the
  // writable directory), upside down; the engine writes the file after the next frame.
  void saveScreenshot(int attempt);
  // Shows the stored picture of attempt getArchiveNum() over the paper.
  void loadArchive();

  engine::RenderTarget* inkTarget() const { return inkTarget_; }
  engine::Sprite* guideImg() const { return guideImg_; }
  engine::Sprite* modelImg() const { return modelImg_; }
  engine::Sprite* thumbImg() const { return thumbImg_; }
  int checkCount() const { return checkCount_; }
  // Brush stamps laid since the canvas was made.
  long long stampsLaid() const { return stampsLaid_; }
  const PageGeometry& geometry() const { return geometry_; }

  engine::Size inkTargetSize() const { return geometry_.inkTargetSize(); }
  engine::Size pictureSize() const { return geometry_.pictureSize(); }

 private:
  bool touchBegan(const engine::Touch& touch);
  void touchMoved(const engine::Touch& touch);
  void touchFinished(const engine::Touch& touch);
  void addInkTarget();

  // Held by the child list too; the setters swap which one is held.
  engine::Ptr<engine::Sprite> missImg_;
  bool canvasLock_ = false;
  int archiveNum_ = 0;
  engine::Ptr<engine::Menu> guideMenu_;
  engine::Sprite* modelImg_ = nullptr;
  engine::Sprite* thumbImg_ = nullptr;
  float thumbSide_ = 0;
  engine::RenderTarget* inkTarget_ = nullptr;
  // The attempt picture is drawn here, made with the page and kept from attempt
  // to attempt, so that judging makes no megabyte target of its own.
  engine::Ptr<engine::RenderTarget> picture_;
  engine::Sprite* guideImg_ = nullptr;
  engine::Ptr<AppData> appData_;
  PageGeometry geometry_;
  int checkCount_ = 0;
  std::shared_ptr<const PracticeSession> session_;
  bool dataSet_ = false;
  std::function<void()> guideButtonHandler_;

  engine::Ptr<engine::Sprite> brush_;
  engine::Ptr<engine::TouchListener> touchListener_;
  // Only the first finger down inks; others wait until it lifts.
  int inkingTouch_ = -1;
  long long stampsLaid_ = 0;
};
