#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chardata/app_data.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"
#include "practice/archive_scroll_layer.h"
#include "practice/attempt_replay.h"
#include "practice/canvas_layer.h"
#include "practice/detail_parts.h"
#include "practice/model_player.h"
#include "practice/page_geometry.h"
#include "practice/page_layout.h"
#include "practice/practice_session.h"
#include "practice/score_tally.h"
#include "practice/start_marker.h"
#include "practice/stroke_advice.h"
#include "practice/stroke_judge.h"

// The practice page: one character per page, written once per attempt. It
// turns pages, runs the countdown, traces the strokes against the character's
// model, judges the attempt, stores it and presents the result, and shows a
// stored attempt again when its thumbnail is tapped.
//
// The player and character come from the store ("Player", "levelsetNm"), as
// the menu leaves them, once: the page's session holds them from then on and
// writes the character back on every page build.
class Detail : public engine::Layer, public DetailPartsDelegate {
 public:
  static engine::Scene* createScene();
  static Detail* create() { return engine::create<Detail>(); }
  bool init() override;

  static constexpr int kStripTag = 501;
  static constexpr int kStampTag = 900;
  static constexpr int kHundredsTag = 901;
  static constexpr int kTensTag = 902;
  static constexpr int kOnesTag = 903;
  static constexpr int kTimeOverTag = 904;
  static constexpr int kAdviceTag = 905;
  static constexpr int kParticlesTag = 2000;

  // Page flow.
  // Opens `character` and slides its page in towards targetX.
  void resetPage(int character, float targetX);
  void load(float dt);
  void timeSet(float dt);
  void timeUpdate(float dt);
  void moveCanvas(float fromX);
  void clearObject(int tag);

  // From the control panel.
  void retry() override;
  void nextMoji() override;
  void prevMoji() override;
  void trashMoji() override {}
  void clearCanvas() override;

  // Tracing.
  bool touchBegan(const engine::Touch& touch);
  void touchMoved(const engine::Touch& touch);
  void touchEnded(const engine::Touch& touch);
  bool isCanvasTouched(engine::Vec2 location) const;
  void scoreUpdate(engine::Vec2 location, int px, int py);
  bool isClicked(int mode, engine::Vec2 location);

  // Judgement.
  void judge();
  void makeStamp(float initialScale, engine::Vec2 position);
  void showScore(float dt);
  // Digit `index` (from the left) of a score of `digits` digits.
  void makeScore(int digit, int index, int digits, int tag);
  void showParticles(float dt);
  void showInterAd(float dt);

  // Stored attempts.
  void loadArchive(int attempt);
  // Called before the page first shows: it opens on that stored attempt.
  void showStoredAttemptFirst(int attempt);
  void makeArchive(float dt);
  void updateArchive();

  // The model button: plays the model, skips to its end while it plays, and
  // hides the guide while the guide is shown.
  void showModel();

  // State, for the scene's own tests and the headless tools.
  int cumoji() const;
  int playerNo() const;
  int score() const { return score_; }
  int timeLeft() const { return timeLeft_; }
  int drawcount() const { return drawcount_; }
  int goodPoints() const { return goodPoints_; }
  int grade() const { return grade_; }
  int attemptCount() const;
  int checkTotal() const { return checkTotal_; }
  bool isBusy() const { return busy_; }
  bool isViewingArchive() const { return viewingArchive_; }
  const ScoreTally& tally() const;
  // What the judge said of each stroke of the attempt just judged.
  const std::vector<StrokeJudgement>& judgements() const { return judgements_; }
  // The advice the page shows once the score is up, if any.
  const std::optional<StrokeAdvice>& advice() const { return advice_; }
  const PracticeSession& session() const { return *session_; }
  CanvasLayer* canvas() const { return canvas_; }
  DetailParts* parts() const { return parts_; }
  ArchiveScrollLayer* archiveStrip() const { return archiveStrip_; }
  engine::ScrollView* archiveView() const { return archiveView_; }
  const PageGeometry& geometry() const { return geometry_; }
  ModelPlayer* modelPlayer() const { return modelPlayer_; }
  StartMarker* startMarker() const { return startMarker_; }
  bool isReplaying() const { return replay_.has_value(); }
  bool isWritingOpen() const { return writingOpen_; }

 private:
  // Height above the visible centre, per unit of fixRate, of the shown score and the stamp beside it.
  static constexpr float kScoreRise = 150;

  int strokeCount() const;
  int extraCount() const;
  void resetAttempt();
  void clearResult();
  void restoreAfterFailure();
  void openWriting();
  void modelPlayed();
  void showStartMarker();
  bool wrongAtLastAttempt(int stroke) const;
  std::int32_t attemptMilliseconds();
  void showStoredAttempt();
  void replayStep();
  // Judges every stroke written, takes back what the wrong ones earned and
  // returns the attempt's score.
  int judgeStrokesWritten(bool timeOver);
  void readStoredAdvice(int attempt);
  void showAdvice();

  std::array<int, 4> drData_{};
  PageGeometry geometry_;
  PageLayout layout_;
  engine::Ptr<AppData> appData_;
  std::shared_ptr<PracticeSession> session_;
  engine::ScrollView* archiveView_ = nullptr;
  CanvasLayer* canvas_ = nullptr;
  DetailParts* parts_ = nullptr;
  ArchiveScrollLayer* archiveStrip_ = nullptr;
  int checkTotal_ = 0;
  int score_ = 0;
  int timeLeft_ = 0;
  bool viewingArchive_ = false;
  bool busy_ = false;
  bool isLoadData_ = false;
  int goodPoints_ = 0;
  int drawcount_ = 0;
  int grade_ = 3;
  int selectedArchive_ = 0;
  ModelPlayer* modelPlayer_ = nullptr;
  StartMarker* startMarker_ = nullptr;
  // The character whose model last played by itself on this page.
  int modelShownFor_ = 0;
  bool writingOpen_ = false;
  // Frame-loop time of the attempt's first touch; negative before it.
  double attemptStart_ = -1;
  std::optional<AttemptReplay> replay_;
  double replayStart_ = 0;
  // Stored attempts found without touches, logged once each while the page stands.
  std::set<int> untouchedReported_;
  std::vector<StrokeJudgement> judgements_;
  std::optional<StrokeAdvice> advice_;
  bool damagedVerdictsLogged_ = false;

  engine::Ptr<engine::TouchListener> touchListener_;
  engine::Ptr<engine::KeyListener> keyListener_;
  // The first finger down; others are ignored until it lifts.
  int firstTouch_ = -1;
};
