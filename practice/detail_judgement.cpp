/*
 * Turns a finished attempt into a score, a stored record and a result display. Lifting the finger
 * from the last stroke leads to judge(), which holds the page busy, scores and records at once,
 * and leaves the particles, thumbnail and score to timers; showScore() then releases the page. A
 * stored attempt skips the judging and joins at makeStamp() and showScore(), with its score and
 * advice read from the store. Both paths share score_, grade_ and advice_, so score_ must be set
 * before makeStamp(), which derives grade_ from it.
 */
#include "practice/detail.h"

#include <array>
#include <string>
#include <vector>

#include "app/global_shared.h"
#include "app/native_launcher.h"
#include "app/records.h"
#include "engine/core/action.h"
#include "engine/fx/particle_emitter.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/sprite/animate.h"
#include "engine/sprite/sprite.h"
#include "engine/store/key_value_store.h"
#include "practice/advice_note.h"

// The end of an attempt: the judgement of its strokes, the records and the
// picture it leaves, and the stamp, particles, score and advice that follow.

namespace {

// Frames of each digit's animation, digits 0 to 9.
constexpr std::array<int, 10> kDigitFrames = {5, 4, 5, 5, 6, 6, 4, 5, 5, 5};

}  // namespace

void Detail::judge() {
  busy_ = true;
  parts_->holding(true);
  const ScreenFit& fit = geometry_.fit;
  const float s = fit.fixRate;
  // Running out of time does not end an attempt: timeUpdate() only stops counting, and the player
  // may still finish the strokes. Lateness is therefore settled here, and finalScore() is told of
  // it.
  const bool timeOver = timeLeft_ <= 0;
  if (timeOver) {
    unschedule("timeUpdate");
    engine::Sprite* late = engine::Sprite::create("timeOver.png");
    late->setPosition(fit.visibleOrigin.x + fit.visibleSize.width * 80 / 320, fit.visibleCenter.y + s * 140);
    addChild(late, 100, kTimeOverTag);
  }
  score_ = judgeStrokesWritten(timeOver);
  std::vector<StrokeVerdict> verdicts;
  for (const StrokeJudgement& judgement : judgements_) verdicts.push_back(judgement.verdict);
  int attempt = 0;
  {
    // The attempt's records land only once its picture is on disk: no kill
    // can leave a stored attempt without it.
    engine::StoreBatch batch;
    attempt = session_->recordAttempt(score_, verdicts);
    writingOpen_ = false;
    // Saved before the guide and the marks are shown below; showStoredAttempt() shows both again
    // itself when it brings this picture back.
    canvas_->saveScreenshot(attempt);
    batch.landAfter(engine::Files::instance().writableDirectory() +
                    attemptPictureName(session_->player(), session_->character(), attempt));
  }
  canvas_->setCanvasLock(true);
  // Offered again once the result is shown and the page is no longer busy.
  canvas_->getGuideMenu()->setVisible(false);
  canvas_->showGuide();
  canvas_->setArchiveNum(attempt);
  canvas_->showCheck();
  makeStamp(1, geometry_.paperCentre());
  // The thumbnail joins the strip at 1.0 s, before showScore() clears busy_ at 1.3 s; until then
  // loadArchive() turns taps on the strip away.
  scheduleOnce([this](float dt) { showParticles(dt); }, 0.3f, "showParticles");
  scheduleOnce([this](float dt) { makeArchive(dt); }, 1.0f, "makeArchive");
  scheduleOnce([this](float dt) { showScore(dt); }, 1.3f, "showScore");
  // grade_ is this attempt's only because makeStamp() has already run.
  if (grade_ == 1) globalShared::goodCounter += 1;
  if (globalShared::goodCounter == 3)
    scheduleOnce([this](float dt) { showInterAd(dt); }, 3.0f, "showInterAd");
}

int Detail::judgeStrokesWritten(bool timeOver) {
  std::vector<WrittenStroke> written;
  for (std::size_t i = 0; i < session_->strokes().size(); ++i) {
    const int stroke = static_cast<int>(i);
    // Ends are numbered as scoreUpdate() marks them: 1 is the stroke's start, 2 its end.
    written.push_back({session_->strokes()[i], session_->missed(stroke, 1), session_->missed(stroke, 2)});
  }
  judgements_ = judgeStrokes(chardata::centreLines(cumoji()), written);
  std::vector<StrokeVerdict> verdicts;
  std::vector<int> writtenAs;
  // Counted down on a copy, so goodPoints_ keeps what was touched. With 3 points passed, 2 of them
  // by a stroke that earns nothing, 1 is left for the score.
  int earnedChecks = goodPoints_;
  for (std::size_t i = 0; i < judgements_.size(); ++i) {
    verdicts.push_back(judgements_[i].verdict);
    writtenAs.push_back(judgements_[i].writtenAs);
    if (earnsPoints(judgements_[i].verdict)) continue;
    const int stroke = static_cast<int>(i);
    // Has to precede finalScore(), which reads the same tally.
    session_->tally().forfeitStroke(stroke);
    for (int j = 0; j < extraCount(); ++j)
      if (session_->checkPassedBy(j) == stroke) --earnedChecks;
  }
  advice_ = adviceFor(verdicts, writtenAs);
  return session_->tally().finalScore(timeOver, earnedChecks, ScoreTally::ceilingFor(verdicts));
}

void Detail::readStoredAdvice(int attempt) {
  advice_.reset();
  const std::string text = session_->storedVerdicts(attempt);
  // Attempts stored before strokes were judged one by one have nothing to say.
  if (text.empty()) return;
  const auto verdicts = parseVerdicts(text, strokeCount());
  if (!verdicts) {
    if (!damagedVerdictsLogged_)
      engine::log(
          "practice: the stored verdicts of attempt %d of character %d are not %d known words; no advice "
          "shown",
          attempt, cumoji(), strokeCount());
    // Not reset when the page turns, so one damaged record is logged for the life of the page,
    // however many are opened.
    damagedVerdictsLogged_ = true;
    return;
  }
  // Only the verdicts are stored, so this advice is formed without the writtenAs values a fresh
  // attempt passes.
  advice_ = adviceFor(*verdicts);
}

void Detail::showAdvice() {
  clearObject(kAdviceTag);
  if (!advice_) return;
  // Above the strip, whose thumbnails' stamps reach up to the paper on squat screens, and above the
  // miss label where that already hangs on the paper's margin.
  float floor = archiveView_->boundingBox().maxY();
  // The label's top edge depends on its anchor: at y 40, 20 high and anchored at 0.5, it is 50.
  // Its y is the canvas's own, which matches the page's because the canvas only slides sideways,
  // at y 0.
  if (engine::Sprite* miss = canvas_->getMissImg(); miss && miss->isVisible())
    floor = std::max(floor, miss->position().y + miss->contentSize().height * (1 - miss->anchorPoint().y));
  if (AdviceNote* note = AdviceNote::create(*advice_, cumoji(), geometry_, floor))
    addChild(note, 90, kAdviceTag);
}

void Detail::makeStamp(float initialScale, engine::Vec2 position) {
  parts_->playSound("stamp.mp3");
  grade_ = gradeOf(score_);
  engine::Sprite* stamp = engine::Sprite::create("stamp/stamp" + std::to_string(grade_) + ".png");
  // A stored attempt passes 0, which keeps its stamp unseen until showScore() scales it to 0.3; a
  // fresh one starts at full size on the paper.
  stamp->setScale(initialScale);
  stamp->setPosition(position);
  stamp->runAction(engine::RotateTo::create(0.5f, 90));
  addChild(stamp, 100, kStampTag);
}

void Detail::showParticles(float) {
  parts_->playSound("evaluate" + std::to_string(grade_) + ".mp3");
  engine::ParticleEmitter* particles =
      engine::ParticleEmitter::create("particle_texture" + std::to_string(grade_) + ".plist");
  particles->restart();
  particles->setPosition(contentSize().width / 2, contentSize().height / 2);
  addChild(particles, 1000, kParticlesTag);
}

void Detail::showScore(float) {
  // A score of 87 gives tens 8 at index 0 and ones 7 at index 1; 100 fills three places, and 5
  // only one. Only exactly 100 gets a hundreds digit, so scores are taken to run from 0 to 100.
  const int hundreds = score_ / 100, tens = (score_ - 100 * hundreds) / 10, ones = score_ % 10;
  const int digits = score_ == 100 ? 3 : score_ >= 10 ? 2 : 1;
  makeScore(ones, digits - 1, digits, kOnesTag);
  if (score_ >= 10) makeScore(tens, digits - 2, digits, kTensTag);
  if (score_ == 100) makeScore(hundreds, 0, digits, kHundredsTag);
  const ScreenFit& fit = geometry_.fit;
  if (Node* stamp = childByTag(kStampTag)) {
    stamp->setScale(0.3f);
    stamp->runAction(engine::MoveTo::create(0.1f, {fit.visibleCenter.x + geometry_.frameSize.width / 2,
                                                   fit.visibleCenter.y + fit.fixRate * kScoreRise}));
  }
  showAdvice();
  // Retry, page turns, the model button and the strip all refuse while busy_ is set, so this step
  // must be reached on both paths.
  busy_ = false;
  parts_->holding(false);
  canvas_->getGuideMenu()->setVisible(true);
}

void Detail::makeScore(int digit, int index, int digits, int tag) {
  // Keeps the index into kDigitFrames within its ten entries.
  digit = std::clamp(digit, 0, 9);
  engine::Sprite* sprite = engine::Sprite::create("score/score" + std::to_string(digit) + "_1.png");
  sprite->setScale(layout_.digitScale);
  addChild(sprite, 1000, tag);
  std::vector<std::string> frames;
  // Frame files count from 1, so digit 4, with 6 frames, runs from score4_1.png to score4_6.png.
  for (int k = 1; k <= kDigitFrames[digit]; ++k)
    frames.push_back("score/score" + std::to_string(digit) + "_" + std::to_string(k) + ".png");
  // Side by side as a written number, in the band above the paper.
  sprite->setPosition(layout_.digitCentre(index, digits));
  sprite->runAction(engine::Animate::create(frames, 0.1f));
}

void Detail::showInterAd(float) { NativeLauncher::showInterAd(true); }
