/*
 * Checks the text form in which an attempt's timed strokes are stored. Strokes go through encode
 * and decode to show what survives: half-unit positions, clamped values and times, and the bound
 * on points. Input that cannot be kept encodes to an empty text. For refusals, a small encoder
 * inside the last test builds texts around chosen raw bytes, so that malformed counts and numbers
 * get past the text checks to the byte reader.
 */
#include "practice/stroke_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The positions are multiples of a half, so they survive exactly. The strokes also bring a
// single-point stroke, a repeated point, a negative coordinate and pauses between strokes.
TimedStrokes sample() {
  return {{{100.0f, 120.5f, 0}, {101.5f, 122.0f, 16}, {110.0f, 140.0f, 33}},
          {{300.0f, 80.0f, 400}},
          {{-20.0f, 499.5f, 700}, {-20.0f, 499.5f, 700}, {240.0f, 240.0f, 1200}}};
}

// A long attempt: `points` points in strokes of 50, moving and ticking like a finger.
TimedStrokes longAttempt(std::size_t points) {
  TimedStrokes strokes;
  for (std::size_t k = 0; k < points; ++k) {
    // Opens a stroke at k = 0 as well, so back() has one to add to; 120 points make strokes of 50,
    // 50 and 20.
    if (k % 50 == 0) strokes.emplace_back();
    strokes.back().push_back(
        {static_cast<float>(k % 400), static_cast<float>((k * 7) % 450), static_cast<std::int32_t>(k * 17)});
  }
  return strokes;
}

TEST(StrokeRecordTest, StrokesComeBackAsWrittenToHalfAUnit) {
  TimedStrokes strokes = sample();
  strokes[0][0].x = 100.3f;  // kept to the nearest half unit
  const auto decoded = stroke_record::decode(stroke_record::encode(strokes));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 3u);
  EXPECT_FLOAT_EQ((*decoded)[0][0].x, 100.5f);
  EXPECT_EQ((*decoded)[1].size(), 1u);
  EXPECT_EQ((*decoded)[2][2].ms, 1200);
  EXPECT_FLOAT_EQ((*decoded)[2][0].y, 499.5f);
  EXPECT_FLOAT_EQ((*decoded)[2][0].x, -20.0f);
}

TEST(StrokeRecordTest, OutOfRangeValuesAreKeptAtTheirLimits) {
  // The second point's time, 3, lies before the first one's 5 and comes back as 5; the third is
  // cut to the longest time allowed.
  const TimedStrokes strokes = {{{1e9f, -1e9f, 5}, {0, 0, 3}, {0, 0, 2000000000}}};
  const auto decoded = stroke_record::decode(stroke_record::encode(strokes));
  ASSERT_TRUE(decoded);
  EXPECT_FLOAT_EQ((*decoded)[0][0].x, 480 + stroke_record::kCoordinateLimit);
  EXPECT_FLOAT_EQ((*decoded)[0][0].y, -stroke_record::kCoordinateLimit);
  EXPECT_EQ((*decoded)[0][1].ms, 5);  // time never runs backwards
  EXPECT_EQ((*decoded)[0][2].ms, stroke_record::kMaxMilliseconds);
}

TEST(StrokeRecordTest, TheBoundIsFourThousandPoints) {
  // The bound is inclusive: exactly kMaxPoints is kept whole, while one more gives an empty text
  // rather than a shortened attempt.
  const std::string full = stroke_record::encode(longAttempt(stroke_record::kMaxPoints));
  ASSERT_FALSE(full.empty());
  EXPECT_LE(full.size(), stroke_record::maxTextLength());
  const auto decoded = stroke_record::decode(full);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(pointCount(*decoded), stroke_record::kMaxPoints);
  EXPECT_EQ(stroke_record::encode(longAttempt(stroke_record::kMaxPoints + 1)), "");
}

TEST(StrokeRecordTest, NothingToKeepGivesNoText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // In order: no strokes, an empty stroke, an empty stroke after a good one, and a coordinate that
  // is not a finite number. One bad part refuses the whole attempt.
  for (const TimedStrokes& strokes :
       std::vector<TimedStrokes>{{}, {{}}, {{{1, 1, 0}}, {}}, {{{nan, 1, 0}}}, {{{1, infinity, 0}}}})
    EXPECT_EQ(stroke_record::encode(strokes), "");
}

// Damaged or hostile stored texts are refused whole, never half read.
TEST(StrokeRecordTest, DamagedAndHostileTextsAreRefused) {
  const std::string good = stroke_record::encode(sample());
  ASSERT_TRUE(stroke_record::decode(good));
  // "a" + base64 of raw bytes, to reach the reader behind the text's checks.
  const auto carrying = [](const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text = "a";
    std::uint32_t bits = 0;
    int held = 0;
    for (std::uint8_t byte : bytes) {
      // Older bits may run off the top of the 32; just the lowest `held` bits are still to be
      // written, and there are at most 13 of them.
      bits = (bits << 8) | byte;
      for (held += 8; held >= 6; held -= 6) text.push_back(kAlphabet[(bits >> (held - 6)) & 63]);
    }
    // Five bytes are 40 bits: six characters take 36, and the last four bits are filled up with
    // two zeros for a seventh.
    if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 63]);
    return text;
  };
  // Shows that the helper's texts are accepted when the bytes are good, here one stroke of one
  // point, so the refusals below are due to the bytes.
  ASSERT_TRUE(stroke_record::decode(carrying({1, 1, 0, 0, 0})));
  // Five bytes leave two zero bits in the last character; setting one breaks the text.
  const auto paddingSet = [](std::string text) {
    text.back() = text.back() == 'A' ? 'B' : text.back();
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
  };
  // Counts are varints, seven bits to a byte with the lowest first: 0xA1, 0x1F is 33 + 31 * 128 =
  // 4001 strokes.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"the version letter alone", "a"},
      {"another version", "b" + good.substr(1)},
      {"cut short", good.substr(0, good.size() - 3)},
      {"a character too many", good + "A"},
      {"bytes left over", carrying({1, 1, 0, 0, 0, 0})},
      {"not base64", "a!!!!"},
      {"the word NaN", "aNaN"},
      {"a number as text", "a1e999"},
      {"padding bits set", paddingSet(carrying({1, 1, 0, 0, 0}))},
      {"no strokes", carrying({0})},
      {"a stroke of no points", carrying({1, 0})},
      {"more strokes than the bound", carrying({0xA1, 0x1F, 1, 0, 0, 0})},
      {"a huge point count", carrying({1, 0xFF, 0xFF, 0x7F, 0, 0, 0})},
      {"counts claiming more points than bytes", carrying({1, 100, 0, 0, 0})},
      {"a varint running past three bytes", carrying({1, 1, 0xFF, 0xFF, 0xFF, 0x01, 0, 0})},
      {"a position beyond its limit", carrying({1, 1, 0xFE, 0xFF, 0x01, 0, 0})},
      {"a time beyond its limit", carrying({1, 1, 0, 0, 0xFF, 0xFF, 0x7F})},
      {"ten megabytes of text", "a" + std::string(10 << 20, 'A')},
      {"a hundred kilobytes of zeros", std::string(100000, '\0')},
  };
  for (const Case& c : cases) EXPECT_FALSE(stroke_record::decode(c.text)) << c.what;
}

}  // namespace
