/*
 * Fills the save store and the writable directory with made-up practice for the record screens'
 * tests. storeMonthOfPractice turns a small table into scores, times, verdict words and counts,
 * all saved through SaveData; storeAttemptPicture draws one attempt and writes it as a PNG.
 * Neither calls the other, so a test that shows attempts' papers needs both. A picture's size
 * follows the running director's content scale, so a screen must be launched first.
 */
#include "tests/records/records_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "chardata/app_data.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/png_codec.h"
#include "engine/store/key_value_store.h"
#include "practice/page_geometry.h"

namespace records_test {

namespace {

// Walks only the square around the disc, cut to the image's edges, so a disc partly outside stays
// within the pixels and one wholly outside paints nothing.
void drawDisc(engine::Image& image, float cx, float cy, float radius) {
  const int x0 = std::max(0, static_cast<int>(cx - radius)),
            x1 = std::min(image.width - 1, static_cast<int>(cx + radius));
  const int y0 = std::max(0, static_cast<int>(cy - radius)),
            y1 = std::min(image.height - 1, static_cast<int>(cy + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
      std::uint8_t* pixel = image.at(x, y);
      pixel[0] = pixel[1] = pixel[2] = 20;
      pixel[3] = 255;
    }
}

}  // namespace

void storeAttemptPicture(int player, int character, int attempt, int wobble) {
  const float scale = engine::Director::instance().contentScaleFactor();
  const engine::Size points = PageGeometry::current().pictureSize();
  engine::Image image(static_cast<int>(points.width * scale), static_cast<int>(points.height * scale));
  // The 480-unit grid over the middle of the paper, as the page shows it.
  const float unit = 0.49f * scale;
  const float left = image.width / 2.0f - 240 * unit, top = image.height / 2.0f - 240 * unit;
  engine::Ptr<AppData> data = AppData::create();
  for (int stroke = 0; stroke < data->charaLength(character - 1); ++stroke) {
    const std::vector<int> p = data->loadPoint(character, stroke);
    if (p.size() < 4) continue;
    // Even strokes move one way and odd ones the other. Only the start's x and the end's y move,
    // so a stroke tilts too; a wobble of 0 leaves both points in place.
    const float shift = static_cast<float>(wobble * (stroke % 2 == 0 ? 1 : -1));
    const float ax = static_cast<float>(p[0]) + shift, ay = static_cast<float>(p[1]);
    const float bx = static_cast<float>(p[2]), by = static_cast<float>(p[3]) - shift;
    // A stroke becomes a straight row of 201 overlapping discs: one as wide as the grid advances
    // 2.4 units, about 1.2 points, per step against a radius of 9 points.
    for (int step = 0; step <= 200; ++step) {
      const float t = static_cast<float>(step) / 200;
      drawDisc(image, left + (ax + (bx - ax) * t) * unit, top + (ay + (by - ay) * t) * unit, 9 * scale);
    }
  }
  // Stored upside down, as the canvas keeps its ink.
  const std::vector<std::uint8_t> png = engine::encodePng(image, true);
  std::ofstream(
      engine::Files::instance().writableDirectory() + attemptPictureName(player, character, attempt),
      std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void storeMonthOfPractice() {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  struct Practised {
    int character, attempts, firstScore, lastScore;
    const char* fault;  // the word of the stroke that goes wrong, on stroke 2
  };
  const Practised practised[] = {
      {1, 6, 52, 91, "ok"},     {2, 3, 70, 88, "ok"},     {kManyTimes, 40, 30, 86, "backwards"},
      {4, 2, 60, 72, "path"},   {6, 1, 45, 45, "order"},  {11, 5, 40, 90, "start"},
      {26, 4, 66, 79, "end"},   {51, 8, 35, 87, "path"},  {52, 2, 90, 95, "ok"},
      {101, 3, 58, 84, "path"}, {112, 1, 100, 100, "ok"}, {150, 2, 20, 40, "backwards"},
  };
  engine::StoreBatch batch;
  engine::Ptr<AppData> data = AppData::create();
  int day = 0;
  for (const Practised& p : practised) {
    const int strokes = data->charaLength(p.character - 1);
    for (int attempt = 1; attempt <= p.attempts; ++attempt) {
      // A whole-number line from first score to last; a single attempt would divide by zero.
      // Attempt 37 of kManyTimes's 40 gives 30 + 56 * 36 / 39 = 81.
      const int score = p.attempts == 1
                            ? p.firstScore
                            : p.firstScore + (p.lastScore - p.firstScore) * (attempt - 1) / (p.attempts - 1);
      // Every third attempt wobbles below the trend, and one good day comes before the last.
      int shown = attempt % 3 == 0 && attempt != p.attempts ? std::max(0, score - 12) : score;
      // Comes after the dip and replaces it where both apply. It lifts kManyTimes's attempt 37
      // from 81 to 90, above the final 86, so its best and latest attempts differ.
      if (p.attempts > 4 && attempt == p.attempts - 3) shown = std::min(100, score + 9);
      SaveData::saveInt(save_keys::attemptScore(kFirstPlayer, p.character, attempt), shown);
      // The day count runs on across characters and wraps after 26. The minutes, at most 40, keep
      // each time before kNow yet on its UTC day, since kNow is 10:00.
      SaveData::saveInt(save_keys::attemptTime(kFirstPlayer, p.character, attempt),
                        static_cast<int>(kNow - (day++ % 26) * kDay - attempt * 60));
      std::string words;
      for (int stroke = 0; stroke < strokes; ++stroke) {
        if (!words.empty()) words += ' ';
        // One word per stroke, in stroke order; the fault falls on odd attempts, and a character
        // of one stroke gets none.
        words += stroke == 1 && attempt % 2 == 1 ? p.fault : "ok";
      }
      SaveData::saveString(save_keys::verdict(kFirstPlayer, p.character, attempt), words);
    }
    SaveData::saveInt(save_keys::attemptCount(kFirstPlayer, p.character), p.attempts);
    SaveData::saveInt(save_keys::bestScore(kFirstPlayer, p.character), std::max(p.firstScore, p.lastScore));
  }
}

}  // namespace records_test
