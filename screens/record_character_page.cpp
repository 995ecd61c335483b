/*
 * Shows what one player has done with one character. init builds record_ from the store and one
 * practice session for the papers, then places title, score chart, papers and commonest mistake
 * from the top down. makePapers only sets up the papers; update has their ink read afterwards, one
 * paper at a time, so opening the page does not wait for it. A tap on a paper leads to the
 * practice page, with a way back here, and back leads to the record book; both go through
 * leaving_, so only the first one acts.
 */
#include "screens/record_character_page.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "chardata/app_data.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/menu.h"
#include "practice/page_geometry.h"

namespace {

// The scores where the chart's top and middle bands begin, also used as marks on its axis.
constexpr int kTopGrade = 85, kMiddleGrade = 65;
// A strip thumbnail's paper, in points, before the page scales it.
constexpr float kPaperSide = 72.5f;
constexpr engine::Color3 kTopBand{250, 214, 214};
constexpr engine::Color3 kMiddleBand{250, 236, 206};
constexpr engine::Color3 kLowBand{246, 242, 232};
constexpr engine::Color3 kLine{178, 34, 34};
constexpr engine::Color3 kRange{226, 170, 170};
constexpr engine::Color3 kUnknown{160, 150, 140};

engine::Sprite* solid(engine::Size size, engine::Color3 colour) {
  engine::Sprite* block = engine::Sprite::create();
  block->setTextureRect({0, 0, size.width, size.height});
  block->setColor(colour);
  return block;
}

// A straight stroke of `width` from a to b.
engine::Sprite* segment(engine::Vec2 a, engine::Vec2 b, float width, engine::Color3 colour) {
  const float length = a.distance(b);
  engine::Sprite* line = solid({length, width}, colour);
  // Held by the middle of its left end, the stroke starts on a and turns about it. A rise of 45
  // degrees from a to b becomes a rotation of -45.
  line->setAnchorPoint({0, 0.5f});
  line->setPosition(a);
  // The engine turns clockwise for positive degrees.
  line->setRotation(-std::atan2(b.y - a.y, b.x - a.x) * 180.0f / static_cast<float>(M_PI));
  return line;
}

// The judge's own words for a fault, as the child read them on the paper.
const char* adviceText(StrokeVerdict fault) {
  switch (fault) {
    case StrokeVerdict::Order:
      return "advice_order_alone";
    case StrokeVerdict::Backwards:
      return "advice_backwards";
    case StrokeVerdict::Start:
      return "advice_start";
    case StrokeVerdict::End:
      return "advice_end";
    // Ok and Path share the general wording after the switch. Naming them, instead of writing a
    // default, lets the compiler warn when a verdict is added.
    case StrokeVerdict::Ok:
    case StrokeVerdict::Path:
      break;
  }
  return "advice_path";
}

}  // namespace

engine::Scene* createRecordPageScene(int player, int character) {
  return RecordCharacterPage::createScene(player, character);
}

engine::Scene* RecordCharacterPage::createScene(int player, int character) {
  engine::Scene* scene = engine::Scene::create();
  if (RecordCharacterPage* page = create(player, character)) scene->addChild(page);
  return scene;
}

bool RecordCharacterPage::init(int player, int character) {
  if (!RecordsFrame::init(player)) return false;
  // AppData counts characters from 0, the records from 1, hence the character - 1 below.
  engine::Ptr<AppData> data = AppData::create();
  record_ = CharacterRecord::build(engine::KeyValueStore::shared(), this->player(), character,
                                   data->charaLength(character - 1));
  // One session serves all the papers, so it must exist before makePapers hands it to them.
  session_ = std::make_shared<PracticeSession>(this->player(), character);
  makeFrame(
      recordsText("records_title", {{"player", recordsText(playerOrdinal() == 2 ? "player2" : "player1")}}));
  const float s = fit().fixRate;
  const float top = contentTop();
  makeTitle(top);
  // Each paper gets a third of the width less 8 points. With s 1, a width of 240 gives 72 / 72.5 =
  // 0.99, while at 320 the limit of 1.25 holds. Set before the chart's height, which depends on
  // it.
  paperScale_ = std::min(1.25f, (fit().visibleSize.width / 3 - 8 * s) / kPaperSide);
  // The chart takes what the title, papers, captions and mistake leave of tall screens.
  const float papers = kPaperSide * paperScale_ + 44 * s;
  // Taken off are 58 points of title, 22 of axis captions, the papers with their captions, and 36
  // for the mistake. With s 1, papers at 1.25 and 400 points of content, about 149 are left for
  // the chart; at 480 the limit of 200 holds.
  const float chart = std::clamp(top - contentBottom() - 58 * s - 22 * s - papers - 36 * s, 120 * s, 200 * s);
  makeChart(top - 58 * s, top - 58 * s - chart);
  // 80 is the title's 58 points and the 22 under the chart.
  makePapers(top - 80 * s - chart);
  makeMistake(top - 80 * s - chart - papers);
  return true;
}

void RecordCharacterPage::makeTitle(float top) {
  const float s = fit().fixRate, Ox = fit().visibleOrigin.x;
  engine::Sprite* picture =
      engine::Sprite::create("character/ca" + std::to_string(record_.character) + ".png");
  if (picture->contentSize().width > 0) picture->setScale(42 * s / picture->contentSize().width);
  picture->setPosition(Ox + 34 * s, top - 27 * s);
  addChild(picture, 3);
  // An untried character gets one line level with the picture's middle instead of two around it.
  if (record_.attempts == 0) {
    addLabel(recordsText("records_untried"), 12 * s, {Ox + 64 * s, top - 27 * s}, {0, 0.5f});
    return;
  }
  addLabel(recordsText("records_attempt_count", {{"count", std::to_string(record_.attempts)}}), 12 * s,
           {Ox + 64 * s, top - 18 * s}, {0, 0.5f});
  // There can be attempts without any readable score; the best is then shown as a question mark.
  const std::string best = record_.bestScore ? std::to_string(*record_.bestScore) : "?";
  addLabel(recordsText("records_best_score", {{"score", best}}), 10 * s, {Ox + 64 * s, top - 36 * s},
           {0, 0.5f}, kFaint);
}

void RecordCharacterPage::makeChart(float top, float bottom) {
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  const float left = Ox + 26 * s, right = Ox + W - 14 * s, width = right - left;
  // Maps scores 0 to 100 onto bottom to top: between 100 and 300, a score of 85 lies at 270.
  const auto yOf = [&](float score) { return bottom + (top - bottom) * score / 100; };

  const struct {
    float from, to;
    engine::Color3 colour;
  } bands[] = {
      {0, kMiddleGrade, kLowBand}, {kMiddleGrade, kTopGrade, kMiddleBand}, {kTopGrade, 100, kTopBand}};
  for (const auto& band : bands) {
    engine::Sprite* fill = solid({width, yOf(band.to) - yOf(band.from)}, band.colour);
    fill->setAnchorPoint({0, 0});
    fill->setPosition(left, yOf(band.from));
    addChild(fill, 2);
  }
  for (const int mark : {0, kMiddleGrade, kTopGrade, 100})
    addLabel(std::to_string(mark), 6.5f * s, {left - 3 * s, yOf(static_cast<float>(mark))}, {1, 0.5f},
             kFaint);

  const int attempts = static_cast<int>(record_.points.size());
  // Without attempts the bands and marks stay as an empty chart. Leaving here also keeps the
  // divisions below from meeting a zero.
  if (attempts == 0) return;
  addLabel("1", 6.5f * s, {left, bottom - 5 * s}, {0, 0.5f}, kFaint);
  addLabel(recordsText("records_attempt_axis", {{"count", std::to_string(attempts)}}), 6.5f * s,
           {right, bottom - 5 * s}, {1, 0.5f}, kFaint);

  // Up to kChartColumns attempts get a column each; beyond that, neighbouring attempts share one.
  chartColumns_ = std::min(attempts, kChartColumns);
  const float columnWidth = width / static_cast<float>(chartColumns_);
  const float dot = std::clamp(columnWidth * 0.7f, 1.5f * s, 4 * s);
  std::optional<engine::Vec2> previous;
  for (int column = 0; column < chartColumns_; ++column) {
    // Each column starts where the one before ended, so no attempt is lost or counted twice. Ten
    // attempts in four columns fall as 0-1, 2-4, 5-6 and 7-9. As there are never more columns than
    // attempts, none is empty.
    const int from = column * attempts / chartColumns_;
    const int to = (column + 1) * attempts / chartColumns_;
    // lowest and highest start at the opposite ends of the scale, so the first known score
    // replaces both.
    int known = 0, lowest = 100, highest = 0, sum = 0;
    for (int i = from; i < to; ++i) {
      const std::optional<int> score = record_.points[static_cast<std::size_t>(i)].score;
      if (!score) continue;
      ++known;
      lowest = std::min(lowest, *score);
      highest = std::max(highest, *score);
      sum += *score;
    }
    const float x = left + columnWidth * (static_cast<float>(column) + 0.5f);
    if (known == 0) {
      // Only damaged or missing scores here: a grey tick on the floor, no point.
      engine::Sprite* tick = solid({std::max(1.0f, dot / 2), 4 * s}, kUnknown);
      tick->setAnchorPoint({0.5f, 0});
      tick->setPosition(x, bottom);
      addChild(tick, 4);
      continue;
    }
    // Drawn only where the scores differ. Scores of 60, 80 and 100 in one column give a pale bar
    // from 60 to 100 behind a point at their mean, 80.
    if (highest > lowest) {
      engine::Sprite* range =
          solid({std::max(1.0f, dot / 2), yOf(static_cast<float>(highest)) - yOf(static_cast<float>(lowest))},
                kRange);
      range->setAnchorPoint({0.5f, 0});
      range->setPosition(x, yOf(static_cast<float>(lowest)));
      addChild(range, 3);
    }
    const engine::Vec2 point{x, yOf(static_cast<float>(sum) / static_cast<float>(known))};
    // The first point has no line to it. A column without known scores leaves previous alone, so
    // the line runs straight across it to the next point.
    if (previous) addChild(segment(*previous, point, 0.9f * s, kLine), 4);
    previous = point;
    engine::Sprite* mark = solid({dot, dot}, kLine);
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setPosition(point);
    addChild(mark, 5);
  }

  if (record_.best > 0 && record_.bestScore) {
    const int column = (record_.best - 1) * chartColumns_ / attempts;
    const float x = left + columnWidth * (static_cast<float>(column) + 0.5f);
    // The ring stands at the best score itself, whereas the points show means, so it can lie above
    // the line.
    const float y = yOf(static_cast<float>(*record_.bestScore));
    engine::Sprite* ring = engine::Sprite::create("stamp/stamp1_1.png");
    if (ring->contentSize().width > 0) ring->setScale(12 * s / ring->contentSize().width);
    ring->setPosition(x, y);
    addChild(ring, 6);
    // Beside the ring, on the side with room.
    const bool onRight = x > (left + right) / 2;
    addLabel(recordsText("records_chart_best", {{"score", std::to_string(*record_.bestScore)}}), 7 * s,
             {onRight ? x - 9 * s : x + 9 * s, y}, {onRight ? 1.0f : 0.0f, 0.5f}, kLine, 6);
  }
}

void RecordCharacterPage::makePapers(float top) {
  // An untried character has neither papers nor a paper menu, and update then finds nothing to
  // load.
  if (record_.attempts == 0) return;
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  struct Shown {
    int attempt;
    std::string caption;
  };
  std::vector<Shown> shown;
  // An attempt that fills several roles gets one paper with the captions joined. With first 1,
  // best 3 and latest 3 there are two papers, the second captioned as best and latest; after a
  // single attempt there is one with all three. The order of the calls is the order from left to
  // right.
  const auto add = [&](int attempt, const char* key) {
    // Zero or less stands for no such attempt and adds no paper.
    if (attempt <= 0) return;
    for (Shown& already : shown)
      if (already.attempt == attempt) {
        already.caption += " · " + recordsText(key);
        return;
      }
    shown.push_back({attempt, recordsText(key)});
  };
  add(record_.first, "records_first");
  add(record_.best, "records_best");
  add(record_.latest, "records_latest");

  const PageGeometry geometry = PageGeometry::current();
  const float thumbnail = kPaperSide;
  engine::Menu* taps = engine::Menu::create();
  taps->setPosition(0, 0);
  addChild(taps, 5, kPaperMenuTag);
  const float y = top - thumbnail * paperScale_ / 2;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The places are thirds of the width however many papers there are, filled from the left: two
    // papers stand at 1/6 and 1/2.
    const float x = Ox + W * (static_cast<float>(i) + 0.5f) / 3;
    ArchiveLayer* paper = ArchiveLayer::create(session_, geometry);
    paper->make(shown[i].attempt);
    paper->setScale(paperScale_);
    paper->setPosition(x, y);
    addChild(paper, 3);
    // Kept for update, which loads the ink in this order.
    papers_.push_back(paper);

    // Copied for the tap, which comes long after `shown` is gone.
    const int attempt = shown[i].attempt;
    addLabel(shown[i].caption, 8 * s, {x, y - thumbnail * paperScale_ / 2 - 7 * s}, {0.5f, 0.5f});
    addLabel(recordsText("records_attempt_number", {{"number", std::to_string(attempt)}}), 7 * s,
             {x, y - thumbnail * paperScale_ / 2 - 17 * s}, {0.5f, 0.5f}, kFaint);
    auto* tap =
        engine::MenuItemImage::create("", "", [this, attempt](engine::MenuItem*) { openAttempt(attempt); });
    tap->setContentSize({thumbnail * paperScale_, thumbnail * paperScale_});
    tap->setPosition(x, y);
    taps->addChild(tap);
  }
}

void RecordCharacterPage::makeMistake(float y) {
  if (record_.attempts == 0) return;
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  std::string text;
  if (record_.mistake) {
    // Strokes are stored from 0 and told to the player from 1.
    const std::string stroke = std::to_string(record_.mistake->stroke + 1);
    text = recordsText("records_mistake",
                       {{"times", std::to_string(record_.mistake->times)},
                        {"advice", recordsText(adviceText(record_.mistake->fault), {{"stroke", stroke}})}});
  } else {
    // No mistake is claimed only when at least one attempt was judged; otherwise the line says
    // there are no verdicts.
    text = recordsText(record_.judged > 0 ? "records_no_mistake" : "records_no_verdicts");
  }
  engine::Label* line = addLabel(text, 10 * s, {Ox + W / 2, y}, {0.5f, 0.5f});
  line->setLineWidth(W - 28 * s);
}

void RecordCharacterPage::update(float dt) {
  RecordsFrame::update(dt);
  const engine::View* view = engine::Director::instance().view();
  float pixelsPerPoint = 1;
  if (view) {
    const engine::Affine toPixels = view->designToPixels();
    // The length of one design point in pixels. Taking the distance between two mapped points
    // cancels any offset in the mapping.
    pixelsPerPoint = toPixels.apply({1, 0}).distance(toPixels.apply({0, 0}));
  }
  // One paper read at a time, each at the size it is shown.
  for (ArchiveLayer* paper : papers_) {
    // Passes over papers whose ink is shown, and those that were tried and are no longer loading,
    // so a failed one does not hold up the rest. A paper still loading is called again on every
    // update until it is done.
    if (paper->inkShown() || (paper->inkTried() && !paper->inkLoading())) continue;
    paper->showInk(pixelsPerPoint * paperScale_ * pageScale());
    // Leaves the later papers waiting until this one is finished or given up.
    return;
  }
}

void RecordCharacterPage::openAttempt(int attempt) {
  // Tested before the store is written, so a second tap cannot change the stored player or
  // character.
  if (leaving_) return;
  leaving_ = true;
  // The practice page reads its player and character from the store, as the menu leaves them.
  SaveData::saveInt(save_keys::player(), player());
  SaveData::saveInt(save_keys::character(), record_.character);
  // The way back runs when this page may be gone, so the function captures these copies and not
  // `this`. It builds the page anew, and so reads the records again.
  const int player = this->player(), character = record_.character;
  engine::Director::instance().replaceScene(
      createPracticeSceneShowing(attempt,
                                 [player, character] { return createRecordPageScene(player, character); }),
      kSceneFadeSeconds);
}

void RecordCharacterPage::back() {
  if (leaving_) return;
  leaving_ = true;
  // The book is built afresh from the store, so attempts made in the meantime are counted.
  engine::Director::instance().replaceScene(createRecordBookScene(player()), kSceneFadeSeconds);
}
