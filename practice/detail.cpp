#include "practice/detail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "app/native_launcher.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "practice/page_order.h"
#include "practice/page_pictures.h"

namespace {

constexpr float kPageOff = 300;
// How long a new page takes to slide in; writing opens as it stops.
constexpr float kSlideSeconds = 0.5f;
constexpr int kSecondsPerStroke = 5;
constexpr double kMissRadius = 29.4;
constexpr double kFarMissRadius = 93.1;
constexpr float kTickRadius = 40;
constexpr float kTapSlop = 10;

// The pattern must take exactly one int. The buffer holds 63 characters and the terminator, so a
// longer result would be cut.
std::string formatted(const char* pattern, int a) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

// Anywhere on the paper frame, its margin included.
bool onPaper(const PageGeometry& geometry, engine::Vec2 location) {
  const engine::Vec2 centre = geometry.paperCentre();
  return std::abs(location.x - centre.x) <= geometry.frameSize.width / 2 &&
         std::abs(location.y - centre.y) <= geometry.frameSize.height / 2;
}

}  // namespace

engine::Scene* createPracticeScene() { return Detail::createScene(); }

engine::Scene* createPracticeSceneShowing(int attempt, std::function<engine::Scene*()> leaveTo) {
  engine::Scene* scene = Detail::createScene();
  for (engine::Node* child : scene->children()) {
    auto* page = dynamic_cast<Detail*>(child);
    if (!page) continue;
    page->showStoredAttemptFirst(attempt);
    page->parts()->setLeaveTo(std::move(leaveTo));
  }
  return scene;
}

engine::Scene* Detail::createScene() {
  engine::Scene* scene = engine::Scene::create();
  Detail* layer = Detail::create();
  // If the layer could not be made the scene comes back empty, and if the scene could not be made
  // the result is null.
  if (!scene || !layer) return scene;
  scene->addChild(layer);
  return scene;
}

bool Detail::init() {
  if (!Layer::init()) return false;
  session_ = PracticeSession::fromStore();
  // Read together on a few threads before the page's parts ask for them one by one.
  engine::ImageCache::instance().preload(
      pagePictures(session_->character(), session_->storedAttemptCount() > 0));
  geometry_ = PageGeometry::current();
  layout_ = PageLayout::of(geometry_);
  // Laid out as on a 3:4 screen where the screen is squarer, and shown smaller about the centre.
  setAnchorPoint({0.5f, 0.5f});
  setPosition(contentSize().width / 2, contentSize().height / 2);
  setScale(geometry_.pageScale);

  appData_ = AppData::create();

  parts_ = DetailParts::create(session_, geometry_);
  if (!parts_) return false;
  parts_->setDelegate(this);
  parts_->makeInterface();
  addChild(parts_, 0);

  canvas_ = CanvasLayer::create(session_, geometry_);
  if (!canvas_) return false;
  canvas_->setAnchorPoint({0, 0});
  canvas_->setContentSize(geometry_.frameSize);
  canvas_->setPosition(-kPageOff, 0);
  addChild(canvas_, 0);
  // Over the ink and the marks, under the stored attempt's picture and the miss label.
  modelPlayer_ = ModelPlayer::create(geometry_);
  canvas_->addChild(modelPlayer_, 5);
  startMarker_ = StartMarker::create(geometry_);
  canvas_->addChild(startMarker_, 5);
  canvas_->setGuideButtonHandler([this] { showModel(); });

  selectedArchive_ = 0;
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
  touchListener_->onMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
  touchListener_->onEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
  touchListener_->onCancelled = [this](const engine::Touch& touch) {
    if (touch.id != firstTouch_) return;
    firstTouch_ = -1;
    // A stroke the system took away is written again: what it touched and earned goes.
    if (isLoadData_) {
      session_->abandonStroke();
      session_->tally().forfeitStroke(drawcount_);
      isLoadData_ = false;
    }
  };
  engine::Director::instance().events().addTouchListener(touchListener_.get(), this);

  keyListener_ = engine::KeyListener::create();
  keyListener_->onKeyReleased = [this](engine::Key key) {
    if (key == engine::Key::Back) parts_->backMenu(nullptr);
  };
  engine::Director::instance().events().addKeyListener(keyListener_.get(), this);

  resetPage(session_->character(), -kPageOff);
  NativeLauncher::showAd(true);
  return true;
}

int Detail::cumoji() const { return session_->character(); }
int Detail::playerNo() const { return session_->player(); }
int Detail::attemptCount() const { return session_->attemptCount(); }
const ScoreTally& Detail::tally() const { return session_->tally(); }
int Detail::strokeCount() const { return appData_->charaLength(cumoji() - 1); }
int Detail::extraCount() const { return appData_->addLength(cumoji() - 1); }

void Detail::resetPage(int character, float targetX) {
  session_->openCharacter(character);
  busy_ = true;
  viewingArchive_ = false;
  modelPlayer_->stop();
  untouchedReported_.clear();

  canvas_->clearCheck();
  clearObject(kStripTag);
  archiveStrip_ = ArchiveScrollLayer::create(session_, geometry_);
  archiveStrip_->setAnchorPoint({0, 0});
  archiveStrip_->setPosition(0, 0);
  // From the retry button to the visible right edge, tall enough for the
  // thumbnails' stamps and digits, and clear of the paper.
  const engine::Size window = layout_.strip.size;
  archiveView_ = engine::ScrollView::create(window, archiveStrip_);
  archiveView_->setPosition(layout_.strip.origin);
  archiveView_->setDirection(engine::ScrollView::Direction::Horizontal);
  archiveView_->setBounceEnabled(true);
  addChild(archiveView_, 0, kStripTag);
  // Drawn after the canvas, the strip would cover the miss label on screens with little room below the paper.
  canvas_->keepMissLabelAbove(archiveView_->position().y + window.height);
  archiveStrip_->setTapCallback([this](int attempt) { loadArchive(attempt); });
  archiveStrip_->load();
  updateArchive();

  canvas_->load();
  startMarker_->load(cumoji());
  parts_->playSound("page.mp3");
  canvas_->stopAllActions();
  canvas_->runAction(engine::MoveTo::create(0.3f, {targetX, 0}));
  canvas_->getGuideMenu()->setVisible(false);

  checkTotal_ = 2 * strokeCount() + extraCount();
  session_->clearAttempt(checkTotal_);
  timeLeft_ = kSecondsPerStroke * strokeCount();

  unschedule("timeUpdate");
  unschedule("load");
  scheduleOnce([this](float dt) { load(dt); }, 0.3f, "load");
}

void Detail::resetAttempt() {
  drawcount_ = 0;
  goodPoints_ = 0;
  score_ = 0;
  isLoadData_ = false;
  writingOpen_ = false;
  attemptStart_ = -1;
  judgements_.clear();
  advice_.reset();
}

void Detail::clearResult() {
  modelPlayer_->stop();
  startMarker_->hide();
  unschedule("replay");
  replay_.reset();
  canvas_->getGuideMenu()->setVisible(false);
  canvas_->hideGuide();
  canvas_->hideCheck();
  canvas_->clearCanvas();
  canvas_->clearObject(CanvasLayer::kArchivePictureTag);
  canvas_->getMissImg()->setVisible(false);
  canvas_->setCanvasLock(true);
  for (int tag : {kStampTag, kHundredsTag, kTensTag, kOnesTag, kTimeOverTag, kAdviceTag, kParticlesTag})
    clearObject(tag);
}

void Detail::load(float) {
  parts_->showCharacter(formatted("character/ca%d.png", cumoji()));
  parts_->setCountVisible(false);
  moveCanvas(-kPageOff);
  resetAttempt();
  session_->beginAttempt(strokeCount(), extraCount(), checkTotal_);
  clearResult();
  if (!viewingArchive_) {
    // Writing opens as the paper comes to rest: the count shows then, and from
    // then on a stroke is taken; until then nothing on the page invites one.
    scheduleOnce([this](float dt) { timeSet(dt); }, kSlideSeconds, "timeSet");
    schedule([this](float dt) { timeUpdate(dt); }, 1.0f, "timeUpdate");
    return;
  }
  if (selectedArchive_ == 0) selectedArchive_ = 1;
  score_ = session_->storedScore(selectedArchive_);
  readStoredAdvice(selectedArchive_);
  // The touches are read only now, when the attempt is looked at, never when the strip is built.
  std::optional<TimedStrokes> strokes = stroke_record::decode(session_->storedTouches(selectedArchive_));
  if (!strokes) {
    if (untouchedReported_.insert(selectedArchive_).second)
      engine::log(
          "practice: attempt %d of character %d has no stored touches to replay; its picture is shown",
          selectedArchive_, cumoji());
    showStoredAttempt();
    return;
  }
  replay_.emplace(std::move(*strokes));
  // Replayed once the paper has slid in and rests.
  scheduleOnce(
      [this](float) {
        replayStart_ = engine::Director::instance().scheduler().time();
        schedule([this](float) { replayStep(); }, 0, "replay");
      },
      kSlideSeconds, "replay");
}

void Detail::replayStep() {
  if (!replay_) return;
  const double seconds = engine::Director::instance().scheduler().time() - replayStart_;
  const auto ink = [this](const TimedPoint& p) { return geometry_.gridPoint(p.x, p.y); };
  for (const AttemptReplay::Segment& segment : replay_->advanceTo(seconds))
    canvas_->inkLine(ink(segment.to), ink(segment.from));
  if (!replay_->done()) return;
  unschedule("replay");
  replay_.reset();
  showStoredAttempt();
}

// The attempt as it was judged: its picture, stamp, score, guide and marks, and what the judge said of it.
void Detail::showStoredAttempt() {
  canvas_->setArchiveNum(selectedArchive_);
  canvas_->loadArchive();
  const ScreenFit& fit = geometry_.fit;
  makeStamp(0, {fit.visibleCenter.x + geometry_.frameSize.width / 2 - fit.visibleOrigin.x,
                fit.visibleCenter.y + fit.fixRate * kScoreRise});
  scheduleOnce([this](float dt) { showScore(dt); }, 1.0f, "showScore");
  // The guide can be toggled on a stored attempt as on a fresh one.
  canvas_->getGuideMenu()->setVisible(true);
  canvas_->showGuide();
  canvas_->showCheck();
}

void Detail::timeSet(float) {
  busy_ = false;
  canvas_->getGuideMenu()->setVisible(true);
  // A first visit shows the model once before the player writes.
  if (attemptCount() == 0 && modelShownFor_ != cumoji()) {
    modelShownFor_ = cumoji();
    // The countdown starts once the model has played.
    unschedule("timeUpdate");
    modelPlayer_->play(cumoji(), [this] {
      modelPlayed();
      openWriting();
      schedule([this](float dt) { timeUpdate(dt); }, 1.0f, "timeUpdate");
    });
    return;
  }
  openWriting();
}

void Detail::openWriting() {
  timeLeft_ = kSecondsPerStroke * strokeCount();
  parts_->getTimeLbl()->setString(formatted("%d", timeLeft_));
  parts_->setCountVisible(true);
  busy_ = false;
  writingOpen_ = true;
  canvas_->setCanvasLock(false);
  showStartMarker();
}

void Detail::timeUpdate(float) {
  timeLeft_ -= 1;
  parts_->getTimeLbl()->setString(formatted("%d", timeLeft_));
  if (timeLeft_ > 0) return;
  unschedule("timeUpdate");
  startMarker_->hide();
}

void Detail::showModel() {
  if (busy_) return;
  if (modelPlayer_->isPlaying()) {
    modelPlayer_->skipToEnd();
    return;
  }
  if (canvas_->guideImg()->isVisible()) {
    canvas_->hideGuide();
    canvas_->hideCheck();
    return;
  }
  // Time stands still while the model plays in the middle of an attempt.
  const bool counting = isScheduled("timeUpdate");
  unschedule("timeUpdate");
  startMarker_->hide();
  modelPlayer_->play(cumoji(), [this, counting] {
    modelPlayed();
    if (counting) schedule([this](float dt) { timeUpdate(dt); }, 1.0f, "timeUpdate");
    showStartMarker();
  });
}

void Detail::modelPlayed() {
  canvas_->showGuide();
  if (viewingArchive_ || drawcount_ >= strokeCount()) canvas_->showCheck();
}

void Detail::showStartMarker() {
  startMarker_->hide();
  if (!writingOpen_ || viewingArchive_ || attemptCount() == 0 || timeLeft_ <= 0 ||
      drawcount_ >= strokeCount())
    return;
  if (wrongAtLastAttempt(drawcount_)) startMarker_->show(drawcount_);
}

// By what the judge said of the stroke last time, or where no verdicts were
// stored (attempts from before strokes were judged one by one), by its missed start.
bool Detail::wrongAtLastAttempt(int stroke) const {
  const int last = attemptCount();
  const std::string stored = session_->storedVerdicts(last);
  if (!stored.empty()) {
    const auto verdicts = parseVerdicts(stored, strokeCount());
    if (verdicts) return (*verdicts)[static_cast<std::size_t>(stroke)] != StrokeVerdict::Ok;
  }
  return session_->storedMiss(last, stroke, 1);
}

std::int32_t Detail::attemptMilliseconds() {
  const double now = engine::Director::instance().scheduler().time();
  if (attemptStart_ < 0) attemptStart_ = now;
  return static_cast<std::int32_t>(std::lround((now - attemptStart_) * 1000));
}

void Detail::moveCanvas(float fromX) {
  try {
    canvas_->stopAllActions();
    canvas_->setPosition(fromX, 0);
    canvas_->runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}));
    parts_->playSound("move.mp3");
  } catch (const std::exception& error) {
    engine::log("practice: the page did not slide in: %s", error.what());
  }
}

void Detail::clearObject(int tag) {
  // A tag with no child is ignored, which lets clearResult go through its tags whether or not a
  // result was shown.
  if (Node* child = childByTag(tag)) removeChild(child, true);
}

void Detail::retry() {
  if (busy_) return;
  try {
    busy_ = true;
    canvas_->setCanvasLock(true);
    viewingArchive_ = false;
    modelPlayer_->stop();
    startMarker_->hide();
    int retries = session_->storedRetries() + 1;
    if (retries == 20) {
      NativeLauncher::showInterAd(true);
      retries = 0;
    } else if (retries == 19) {
      NativeLauncher::createInterAd(true);
    }
    session_->storeRetries(retries);
    canvas_->stopAllActions();
    canvas_->runAction(engine::MoveTo::create(0.5f, {kPageOff, 0}));
    parts_->playSound("move.mp3");
    unschedule("timeUpdate");
    scheduleOnce([this](float dt) { load(dt); }, 0.5f, "load");
  } catch (const std::exception& error) {
    engine::log("practice: retry failed: %s; the page stays on this attempt", error.what());
    restoreAfterFailure();
  }
}

void Detail::nextMoji() {
  if (busy_) return;
  parts_->playSound("click.mp3");
  resetPage(page_order::next(cumoji()), kPageOff);
}

void Detail::prevMoji() {
  if (busy_) return;
  parts_->playSound("click.mp3");
  resetPage(page_order::previous(cumoji()), -kPageOff);
}

void Detail::clearCanvas() {
  try {
    resetAttempt();
    clearResult();
  } catch (const std::exception& error) {
    engine::log("practice: clearing the paper failed: %s", error.what());
    restoreAfterFailure();
  }
}

void Detail::restoreAfterFailure() {
  // A page left busy would ignore every button and touch from then on.
  busy_ = false;
  parts_->holding(false);
}

bool Detail::isClicked(int mode, engine::Vec2 location) {
  if (mode == 0) {
    session_->setTouchStart(location);
    return false;
  }
  return session_->touchStart().distance(location) < kTapSlop;
}

bool Detail::isCanvasTouched(engine::Vec2 location) const { return geometry_.inWritingArea(location); }

bool Detail::touchBegan(const engine::Touch& touch) {
  // Only the first finger down counts; the others wait until it lifts.
  if (firstTouch_ >= 0 && touch.id != firstTouch_) return false;
  firstTouch_ = touch.id;
  const engine::Vec2 location = convertToNodeSpace(touch.location);
  isClicked(0, location);
  isLoadData_ = false;
  canvas_->loadDataSet(false);
  // A tap on the paper while the model plays skips to its end, and traces nothing.
  if (modelPlayer_->isPlaying()) {
    if (onPaper(geometry_, location)) modelPlayer_->skipToEnd();
    return true;
  }
  // Once every stroke is judged there is no stroke left to trace.
  if (viewingArchive_ || !isCanvasTouched(location) || busy_ || !writingOpen_ || drawcount_ >= strokeCount())
    return true;
  isLoadData_ = true;
  canvas_->loadDataSet(true);
  // The paper is the player's again once a stroke begins.
  startMarker_->hide();
  canvas_->hideGuide();
  const std::vector<int> points = appData_->loadPoint(cumoji(), drawcount_);
  std::copy(points.begin(), points.end(), drData_.begin());
  session_->startStroke(geometry_.toGrid(location), attemptMilliseconds());
  scoreUpdate(location, drData_[0], drData_[1]);
  return true;
}

void Detail::touchMoved(const engine::Touch& touch) {
  if (!isLoadData_ || touch.id != firstTouch_) return;
  const engine::Vec2 location = convertToNodeSpace(touch.location);
  session_->addStrokePoint(geometry_.toGrid(location), attemptMilliseconds());
  const float s = geometry_.fixRate();
  for (int j = 0; j < extraCount(); ++j) {
    if (session_->checkPassed(j)) continue;
    const engine::Vec2 q = appData_->loadAddPoint(cumoji(), j);
    if (geometry_.distanceToGrid(location, q.x, q.y) < kTickRadius * s) {
      session_->markCheckPassed(j);
      ++goodPoints_;
    }
  }
}

void Detail::touchEnded(const engine::Touch& touch) {
  if (touch.id != firstTouch_) return;
  firstTouch_ = -1;
  if (!isLoadData_) return;
  isLoadData_ = false;
  const engine::Vec2 location = convertToNodeSpace(touch.location);
  session_->addStrokePoint(geometry_.toGrid(location), attemptMilliseconds());
  scoreUpdate(location, drData_[2], drData_[3]);
  drawcount_ += 1;
  if (drawcount_ == strokeCount()) {
    unschedule("timeUpdate");
    judge();
    return;
  }
  const std::vector<int> points = appData_->loadPoint(cumoji(), drawcount_);
  std::copy(points.begin(), points.end(), drData_.begin());
  showStartMarker();
}

void Detail::scoreUpdate(engine::Vec2 location, int px, int py) {
  const double s = geometry_.fixRate();
  const float d = geometry_.distanceToGrid(location, px, py);
  if (d > kMissRadius * s) {
    // The missed end is known by its x alone, as the records always have
    // been: where a stroke starts and ends at the same x (the first stroke of
    // character 44), a missed start records its end as missed too, and a
    // missed end its start.
    for (int k = 0; k < 2; ++k)
      if (drData_[2 * k] == px) session_->markMissed(drawcount_, k + 1);
  }
  if (d > kFarMissRadius * s) canvas_->getMissImg()->setVisible(true);
  session_->tally().addPoint(drawcount_, d, static_cast<float>(s));
}

void Detail::loadArchive(int attempt) {
  if (busy_ || attempt < 1) return;
  selectedArchive_ = attempt;
  busy_ = true;
  viewingArchive_ = true;
  unschedule("timeUpdate");
  modelPlayer_->stop();
  startMarker_->hide();
  parts_->setCountVisible(false);
  canvas_->setCanvasLock(true);
  canvas_->stopAllActions();
  canvas_->runAction(engine::MoveTo::create(0.3f, {kPageOff, 0}));
  scheduleOnce([this](float dt) { load(dt); }, 0.3f, "load");
}

void Detail::showStoredAttemptFirst(int attempt) {
  if (attempt < 1 || attempt > session_->attemptCount()) return;
  // The page's first load, already scheduled, then shows it instead of opening an attempt.
  selectedArchive_ = attempt;
  viewingArchive_ = true;
}

void Detail::makeArchive(float) {
  archiveStrip_->makeArchive(session_->attemptCount());
  updateArchive();
}

void Detail::updateArchive() {
  const engine::Size size{archiveStrip_->slotWidth() * std::max(1, archiveStrip_->thumbnailCount()),
                          geometry_.stripHeight()};
  archiveStrip_->setContentSize(size);
  archiveView_->setInnerContainerSize(size);
}
