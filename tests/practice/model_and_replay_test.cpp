#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/store/key_value_store.h"
#include "practice/attempt_replay.h"
#include "practice/model_strokes.h"
#include "practice/model_timeline.h"
#include "practice/stroke_record.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;
namespace keys = save_keys;

constexpr int kHiraganaA = 1;   // three strokes
constexpr int kHiraganaKu = 8;  // one stroke
constexpr int kYou = 99;        // 曜, the longest character

TEST(ModelTimelineTest, AnAverageStrokeTakesSevenTenthsOfASecondAndStrokesFollowAfterAPause) {
  double total = 0;
  int strokes = 0;
  for (int number : chardata_test::characterNumbers())
    for (const auto& line : chardata_test::centreLines().at(number)) {
      total += ModelTimeline::lengthOf(line);
      ++strokes;
    }
  EXPECT_NEAR(ModelTimeline::kAverageStrokeLength, total / strokes,
              0.02 * ModelTimeline::kAverageStrokeLength);
  EXPECT_NEAR(ModelTimeline::secondsFor(ModelTimeline::kAverageStrokeLength), 0.7, 1e-9);
  // Longer strokes take longer, but less than in proportion.
  EXPECT_GT(ModelTimeline::secondsFor(940), 0.7 * 2);
  EXPECT_LT(ModelTimeline::secondsFor(940), 0.7 * 4);

  const ModelTimeline timeline(chardata_test::centreLines().at(kHiraganaA));
  ASSERT_EQ(timeline.strokeCount(), 3);
  EXPECT_NEAR(timeline.startOf(1) - timeline.startOf(0),
              ModelTimeline::secondsFor(timeline.lengthOf(0)) + ModelTimeline::kPauseSeconds, 1e-9);
  EXPECT_EQ(timeline.at(0), (ModelTimeline::Progress{0, 0}));
  const ModelTimeline::Progress half =
      timeline.at(timeline.startOf(1) + ModelTimeline::secondsFor(timeline.lengthOf(1)) / 2);
  EXPECT_EQ(half.stroke, 1);
  EXPECT_NEAR(half.length, timeline.lengthOf(1) / 2, 1e-6);
  // In the pause the stroke before is whole and the next not begun.
  EXPECT_EQ(timeline.at(timeline.startOf(2) - 0.01).stroke, 2);
  EXPECT_EQ(timeline.at(timeline.startOf(2) - 0.01).length, 0);
  EXPECT_EQ(timeline.at(timeline.duration()).stroke, 3);
}

// The compiled-in model is the character data's, and its colours are the guide pictures'.
TEST(ModelStrokesTest, EveryCharacterHasItsCentreLinesNumberPlacesAndGuideColours) {
  const auto& numbers = chardata_test::guideNumbers();
  for (int number : chardata_test::characterNumbers()) {
    const ModelStrokes model = modelStrokesOf(number);
    const auto& lines = chardata_test::centreLines().at(number);
    ASSERT_EQ(model.strokes.size(), lines.size()) << number;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Thinned to where the line bends, so about as long as the generated line.
      EXPECT_NEAR(ModelTimeline::lengthOf(model.strokes[i].line), ModelTimeline::lengthOf(lines[i]),
                  0.02 * ModelTimeline::lengthOf(lines[i]) + 1)
          << number << " stroke " << i;
      EXPECT_EQ(model.strokes[i].line.front(), lines[i].front()) << number;
      EXPECT_EQ(model.strokes[i].line.back(), lines[i].back()) << number;
      EXPECT_EQ(model.strokes[i].disc, numbers.discs.at(number)[i]) << number;
    }
    EXPECT_FLOAT_EQ(model.discRadius, numbers.radius);
  }
  EXPECT_TRUE(modelStrokesOf(37).strokes.empty());
  EXPECT_TRUE(modelStrokesOf(0).strokes.empty());
  EXPECT_TRUE(modelStrokesOf(151).strokes.empty());

  // The middle of each stroke's line on its guide picture is drawn in that stroke's colour.
  for (int number : {kHiraganaA, kYou}) {
    const engine::Image guide = engine::decodeImageFile(
        chardata_test::repositoryPath("assets/images/guide/guide_ca" + std::to_string(number) + ".png"));
    ASSERT_FALSE(guide.empty());
    const ModelStrokes model = modelStrokesOf(number);
    // Somewhere along its line (strokes drawn later cross some of it) each stroke shows its own colour.
    for (std::size_t i = 0; i < model.strokes.size(); ++i) {
      const engine::Color3 colour = guideColourOf(static_cast<int>(i));
      bool seen = false;
      for (engine::Vec2 q : model.strokes[i].line) {
        const std::uint8_t* pixel = guide.at(static_cast<int>(236 + (q.x - 240.8) * 0.98),
                                             static_cast<int>(236 + (q.y - 240.8) * 0.98));
        seen = seen || (std::abs(pixel[0] - colour.r) <= 12 && std::abs(pixel[1] - colour.g) <= 12 &&
                        std::abs(pixel[2] - colour.b) <= 12);
      }
      EXPECT_TRUE(seen) << number << " stroke " << i;
    }
  }
}

TEST(AttemptReplayTest, PlaysInItsOwnTimingAndNeverLongerThanThreeSeconds) {
  const TimedStrokes quick = {{{0, 0, 0}, {10, 0, 100}, {20, 0, 200}}, {{0, 50, 900}, {0, 60, 1000}}};
  AttemptReplay replay(quick);
  EXPECT_DOUBLE_EQ(replay.duration(), 1.0);
  EXPECT_TRUE(replay.advanceTo(0.05).empty());
  EXPECT_EQ(replay.advanceTo(0.15).size(), 1u);
  EXPECT_EQ(replay.advanceTo(0.95).size(), 1u);  // the second stroke's first point lays nothing
  EXPECT_FALSE(replay.done());
  const auto last = replay.advanceTo(1.0);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].from.y, 50);
  EXPECT_TRUE(replay.done());

  TimedStrokes slow = {{{0, 0, 0}, {5, 5, 60000}}, {{1, 1, 120000}, {2, 2, 125000}}};
  AttemptReplay fast(slow);
  EXPECT_DOUBLE_EQ(fast.duration(), AttemptReplay::kMaxSeconds);
  EXPECT_EQ(fast.advanceTo(1.5).size(), 1u);
  EXPECT_EQ(fast.advanceTo(3.0).size(), 1u);
  EXPECT_TRUE(fast.done());
}

using ModelPlayTest = PracticeTest;

TEST_F(ModelPlayTest, AFirstVisitPlaysTheModelStrokeByStrokeBeforeWritingOpensAndStoresNothing) {
  open(640, 960, kHiraganaA);
  advance(0.3 + 1.0 + 1 / 60.0);
  ModelPlayer* player = detail()->modelPlayer();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_FALSE(detail()->isBusy());  // the other buttons work as usual
  EXPECT_FALSE(detail()->isWritingOpen());
  EXPECT_TRUE(detail()->canvas()->getCanvasLock());
  EXPECT_EQ(player->discsShown(), 1);
  const std::size_t keysBefore = engine::KeyValueStore::shared().size();

  // Strokes written while it plays are not traced, scored nor stored.
  const auto& lines = chardata_test::centreLines().at(kHiraganaA);
  advance(player->timeline().startOf(1) + 0.05 - player->clock());
  EXPECT_EQ(player->discsShown(), 2);
  const long long stamps = player->stampsLaid();
  advance(0.2);
  EXPECT_GT(player->stampsLaid(), stamps);
  EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), "");  // no countdown yet
  EXPECT_EQ(engine::KeyValueStore::shared().size(), keysBefore);

  // Played to its end: the guide stays, and writing opens.
  advance(player->timeline().duration() - player->clock() + 1 / 60.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(detail()->canvas()->guideImg()->isVisible());
  EXPECT_TRUE(detail()->isWritingOpen());
  EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), "15");
  EXPECT_EQ(detail()->drawcount(), 0);
  // The first stroke begun, the paper is the player's again.
  std::vector<engine::Vec2> first;
  for (engine::Vec2 q : lines[0]) first.push_back(grid(q.x, q.y));
  stroke(first);
  EXPECT_FALSE(detail()->canvas()->guideImg()->isVisible());
  EXPECT_EQ(detail()->drawcount(), 1);
}

TEST_F(ModelPlayTest, ATapOnThePaperOrTheButtonSkipsToTheEndAndOnlyAFirstVisitPlaysByItself) {
  open(640, 960, kHiraganaKu);
  advance(0.3 + 1.0 + 0.1);
  ASSERT_TRUE(detail()->modelPlayer()->isPlaying());
  tapPaper();
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
  EXPECT_TRUE(detail()->isWritingOpen());
  EXPECT_EQ(detail()->drawcount(), 0);  // the skipping tap wrote nothing
  EXPECT_TRUE(detail()->canvas()->guideImg()->isVisible());

  // Before writing, the button plays the model again, with the countdown held.
  detail()->showModel();  // hides the guide, as the guide button always did
  detail()->showModel();
  ASSERT_TRUE(detail()->modelPlayer()->isPlaying());
  const int left = detail()->timeLeft();
  advance(detail()->modelPlayer()->timeline().duration() * 0.8);
  EXPECT_EQ(detail()->timeLeft(), left);
  detail()->showModel();
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
  advance(1.0);
  EXPECT_EQ(detail()->timeLeft(), left - 1);
  writeAlongCentreLines();
  untilJudged();

  // A retry: an attempt is stored now, so the model waits for the button.
  detail()->retry();
  advance(0.5 + 1.0 + 0.1);
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
  EXPECT_TRUE(detail()->isWritingOpen());
  // The other buttons work as usual while it plays.
  detail()->showModel();
  ASSERT_TRUE(detail()->modelPlayer()->isPlaying());
  detail()->retry();
  EXPECT_FALSE(detail()->modelPlayer()->isPlaying());
}

using StartMarkerTest = PracticeTest;

TEST_F(StartMarkerTest, MarksTheStartOfAStrokeWhoseStartWasMissedLastTimeUntilItBegins) {
  open(640, 960, kHiraganaA);
  untilWriting();
  const AppData* data = AppData::create();
  const auto start = [&](int stroke) {
    const auto points = data->loadPoint(kHiraganaA, stroke);
    return detail()->geometry().gridPoint(points[0], points[1]);
  };
  const auto end = [&](int stroke) {
    const auto points = data->loadPoint(kHiraganaA, stroke);
    return detail()->geometry().gridPoint(points[2], points[3]);
  };
  EXPECT_EQ(detail()->startMarker()->shownStroke(), -1);  // no earlier attempt
  // Attempt 1: the second stroke starts far off its mark.
  stroke({start(0), end(0)});
  stroke({{start(1).x + 45, start(1).y}, end(1)});
  stroke({start(2), end(2)});
  untilJudged();
  ASSERT_EQ(stored(keys::miss(1, kHiraganaA, 1, 1, 1)), 1);

  detail()->retry();
  advance(0.5);
  untilWriting();
  EXPECT_EQ(detail()->startMarker()->shownStroke(), -1);  // the first stroke was written well
  stroke({start(0), end(0)});
  EXPECT_EQ(detail()->startMarker()->shownStroke(), 1);
  EXPECT_EQ(detail()->startMarker()->shownAt(), start(1));
  // It never takes a touch: the stroke begins under it, and it is gone.
  down(start(1));
  EXPECT_EQ(detail()->startMarker()->shownStroke(), -1);
  up(end(1));
  EXPECT_EQ(detail()->drawcount(), 2);

  // After a time-over, no marker.
  detail()->retry();
  advance(0.5);
  untilWriting();
  stroke({start(0), end(0)});
  EXPECT_EQ(detail()->startMarker()->shownStroke(), 1);
  advance(15);
  EXPECT_EQ(detail()->startMarker()->shownStroke(), -1);
}

// Where the judge's verdicts are stored they say which strokes were wrong, whatever the missed starts say.
TEST_F(StartMarkerTest, StoredVerdictsChooseTheMarkedStrokes) {
  open(640, 960, kHiraganaA);
  untilWriting();
  writeAlongCentreLines();
  untilJudged();
  ASSERT_EQ(detail()->session().storedVerdicts(1), "ok ok ok");
  SaveData::saveString(keys::verdict(1, kHiraganaA, 1), "path ok backwards");
  SaveData::saveInt(keys::miss(1, kHiraganaA, 1, 1, 1), 1);  // a missed start the verdict overrules
  detail()->retry();
  advance(0.5);
  untilWriting();
  EXPECT_EQ(detail()->startMarker()->shownStroke(), 0);
  writeAlongCentreLines();
  untilJudged();
  // Damaged verdicts: the missed starts say it again.
  SaveData::saveString(keys::verdict(1, kHiraganaA, 2), "ok 12");
  SaveData::saveInt(keys::miss(1, kHiraganaA, 0, 1, 2), 1);
  detail()->retry();
  advance(0.5);
  untilWriting();
  EXPECT_EQ(detail()->startMarker()->shownStroke(), 0);
}

using TouchRecordTest = PracticeTest;

TEST_F(TouchRecordTest, AnAttemptKeepsItsTouchesInGridUnitsWithTheirTimes) {
  open(640, 960, kHiraganaKu);
  untilWriting();
  const auto& line = chardata_test::centreLines().at(kHiraganaKu)[0];
  down(grid(line.front().x, line.front().y));
  for (std::size_t k = 1; k < line.size(); ++k) {
    advance(1 / 60.0);
    move(grid(line[k].x, line[k].y));
  }
  up(grid(line.back().x, line.back().y));
  const auto strokes = stroke_record::decode(SaveData::loadString(keys::strokes(1, kHiraganaKu, 1)));
  ASSERT_TRUE(strokes);
  ASSERT_EQ(strokes->size(), 1u);
  const TimedStroke& written = (*strokes)[0];
  ASSERT_EQ(written.size(), line.size() + 1);  // the lift repeats the last point
  EXPECT_NEAR(written.front().x, line.front().x, 0.5);
  EXPECT_NEAR(written.back().y, line.back().y, 0.5);
  EXPECT_EQ(written.front().ms, 0);
  EXPECT_NEAR(written.back().ms, 1000.0 * (line.size() - 1) / 60, 2);
}

TEST_F(TouchRecordTest, PastFourThousandPointsTheAttemptKeepsItsScoreButNoTouches) {
  open(640, 960, kHiraganaKu);
  untilWriting();
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  const engine::Vec2 from = grid(120, 120);
  down(from);
  for (int k = 0; k < 4100; ++k) move({from.x + static_cast<float>(k % 40), from.y});
  up(from);
  engine::setLogSink({});
  EXPECT_EQ(stored(keys::attemptCount(1, kHiraganaKu)), 1);
  EXPECT_TRUE(engine::KeyValueStore::shared().contains(keys::attemptScore(1, kHiraganaKu, 1)));
  EXPECT_FALSE(engine::KeyValueStore::shared().contains(keys::strokes(1, kHiraganaKu, 1)));
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& l) { return l.find("touches are not stored") != std::string::npos; }),
            1);
}

TEST_F(TouchRecordTest, AThumbnailReplaysTheStrokesThenShowsTheAttemptWithinThreeSeconds) {
  open(640, 960, kHiraganaKu);
  untilWriting();
  // A slow attempt: four seconds of writing.
  const auto& line = chardata_test::centreLines().at(kHiraganaKu)[0];
  down(grid(line.front().x, line.front().y));
  for (std::size_t k = 1; k < line.size(); ++k) {
    advance(4.0 / line.size());
    move(grid(line[k].x, line[k].y));
  }
  up(grid(line.back().x, line.back().y));
  engine::Director::instance().drawScene();  // the attempt picture is taken
  untilJudged();

  detail()->loadArchive(1);
  advance(0.3 + 0.5 + 1 / 60.0);  // the paper slides in; the replay begins
  ASSERT_TRUE(detail()->isReplaying());
  EXPECT_TRUE(detail()->isBusy());
  EXPECT_EQ(detail()->canvas()->childByTag(CanvasLayer::kArchivePictureTag), nullptr);
  const long long atStart = detail()->canvas()->stampsLaid();
  advance(1.5);
  const long long halfway = detail()->canvas()->stampsLaid();
  EXPECT_GT(halfway, atStart);
  EXPECT_TRUE(detail()->isReplaying());
  advance(AttemptReplay::kMaxSeconds - 1.5 + 2 / 60.0);
  EXPECT_FALSE(detail()->isReplaying());
  EXPECT_GT(detail()->canvas()->stampsLaid(), halfway);
  EXPECT_NE(detail()->canvas()->childByTag(CanvasLayer::kArchivePictureTag), nullptr);
  EXPECT_NE(detail()->childByTag(Detail::kStampTag), nullptr);
  advance(1.05);
  EXPECT_FALSE(detail()->isBusy());
}

TEST_F(TouchRecordTest, AnAttemptWithoutTouchesShowsItsPictureAtOnceAndSaysSoOnce) {
  open(640, 960, kHiraganaKu);
  untilWriting();
  stroke({grid(120, 120), grid(300, 300)});
  engine::Director::instance().drawScene();
  untilJudged();
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  for (const char* stored : {"", "a!!", "aNaN"}) {
    SaveData::saveString(keys::strokes(1, kHiraganaKu, 1), stored);
    for (int view = 0; view < 2; ++view) {
      detail()->loadArchive(1);
      advance(0.3 + 1 / 60.0);
      EXPECT_FALSE(detail()->isReplaying()) << stored;
      EXPECT_NE(detail()->canvas()->childByTag(CanvasLayer::kArchivePictureTag), nullptr) << stored;
      advance(1.05);
    }
  }
  engine::setLogSink({});
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("no stored touches") != std::string::npos; }),
      1);
}

}  // namespace
