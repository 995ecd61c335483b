#pragma once

#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "practice/page_geometry.h"
#include "practice/practice_session.h"

// What the practice page hears from its control panel, one call per button.
// The panel never deletes its receiver, hence the protected destructor.
class DetailPartsDelegate {
 public:
  virtual void retry() {}
  virtual void nextMoji() {}
  virtual void prevMoji() {}
  // No control raises it: discarding is not offered.
  virtual void trashMoji() {}
  // Asked for just before the panel leaves for the menu.
  virtual void clearCanvas() {}

 protected:
  ~DetailPartsDelegate() = default;
};

// The fixed controls and decoration of the practice page: backgrounds, the
// character picture, the remaining-time counter, the retry, previous, next and
// back buttons. It owns no practice logic: every press goes to the delegate.
// It also starts the page's music, preloads its effects and plays them on
// request.
class DetailParts : public engine::Layer {
 public:
  static DetailParts* create(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry) {
    return engine::create<DetailParts>(std::move(session), geometry);
  }
  bool init(std::shared_ptr<const PracticeSession> session, const PageGeometry& geometry);

  void setDelegate(DetailPartsDelegate* delegate) { delegate_ = delegate; }
  // Builds the controls; called once, after setDelegate.
  void makeInterface();

  engine::Label* getTimeLbl() const { return timeLbl_; }
  engine::Sprite* getTitleImg() const { return titleImg_; }
  engine::Label* captionLabel() const { return captionLbl_; }
  // Shows the character's picture, fitted to the model's place above the paper.
  void showCharacter(const std::string& picture);
  // The caption and the counter appear together, when writing opens, and go
  // together while a stored attempt is shown, which has no time left.
  void setCountVisible(bool visible);

  // While held (a judgement runs) the back button and back key are ignored;
  // retry, previous and next are still forwarded.
  void holding(bool flag) { isHolding_ = flag; }
  bool isHolding() const { return isHolding_; }

  // Plays an effect once at natural pitch, centred, full gain.
  void playSound(const std::string& name);
  void prepareSound();

  void retryDelegate(engine::MenuItem* sender);
  void nextMojiDelegate(engine::MenuItem* sender);
  void prevMojiDelegate(engine::MenuItem* sender);
  void trashMojiDelegate(engine::MenuItem* sender);
  void clearCanvasDelegate();
  // Leaves for the character menu unless held.
  void backMenu(engine::MenuItem* sender);

  // Tags the page looks its buttons up by.
  static constexpr int kBackMenuTag = 100;
  static constexpr int kPageButtonsTag = 10;

 private:
  std::shared_ptr<const PracticeSession> session_;
  PageGeometry geometry_;
  bool isHolding_ = false;
  engine::Label* timeLbl_ = nullptr;
  engine::Label* captionLbl_ = nullptr;
  float modelSide_ = 0;
  engine::Sprite* titleImg_ = nullptr;
  DetailPartsDelegate* delegate_ = nullptr;
};
