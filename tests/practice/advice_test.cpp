/*
 * Tests the advice given after an attempt at a character, from the choice of the message to its
 * place on screen. The first tests feed stroke verdicts straight to adviceFor and adviceMark and
 * compare kind, stroke, words and mark. The later ones run the practice page: strokes are written
 * or stored verdicts are loaded, time is advanced until the advice may show, and the note is
 * measured against the stamp, the digits and the strip. Language and string table are shared by
 * the process, so tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/localized_string.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "chardata/centre_tables.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/png_codec.h"
#include "engine/text/label.h"
#include "practice/advice_note.h"
#include "practice/stroke_advice.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;
namespace keys = save_keys;

// The number of あ, which has three strokes. The verdict texts below therefore need exactly three
// words.
constexpr int kHiraganaA = 1;

// The messages as the English strings file has them, one per verdict, the first mistake in stroke order.
TEST(StrokeAdviceTest, TheFirstMistakeInStrokeOrderIsTheOneSaid) {
  // The loaded table has to be forgotten after the language changes, or the words of the earlier
  // language could still be used.
  engine::Files::instance().setDeviceLanguage("en");
  localized_text::forgetLoadedTable();
  using V = StrokeVerdict;
  // Strokes count from 0 here and from 1 in the text, and -1 stands for no stroke. writtenAs[i] is
  // the stroke that was written in place i, and is empty when that is not known.
  struct Case {
    std::vector<V> verdicts;
    std::vector<int> writtenAs;
    StrokeAdvice::Kind kind;
    int stroke;
    const char* text;
  };
  // Ok, Backwards, Path gives index 1, shown as "Stroke 2", and the later Path is not mentioned.
  // The last two cases differ in whether another Order follows: with one at index 1 the message
  // can name stroke 2, and without one only the general wording is left.
  const Case cases[] = {
      {{V::Ok, V::Ok, V::Ok}, {}, StrokeAdvice::Kind::Praise, -1, "Well written!"},
      {{V::Ok, V::Backwards, V::Path}, {}, StrokeAdvice::Kind::Backwards, 1, "Stroke 2 goes the other way"},
      {{V::Ok, V::Ok, V::Path}, {}, StrokeAdvice::Kind::Path, 2, "Follow the model's line for stroke 3"},
      {{V::Start, V::End}, {}, StrokeAdvice::Kind::Start, 0, "Stroke 1 starts here"},
      {{V::Ok, V::End}, {}, StrokeAdvice::Kind::End, 1, "Stroke 2 ends here"},
      // The stroke written in the place of stroke 2 was stroke 3.
      {{V::Ok, V::Order, V::Order},
       {0, 2, 1},
       StrokeAdvice::Kind::Order,
       1,
       "Stroke 2 comes before stroke 3"},
      // Stroke 3 written first: stroke 1 is the one to write there.
      {{V::Order, V::Ok, V::Order},
       {2, 1, 0},
       StrokeAdvice::Kind::Order,
       0,
       "Stroke 1 comes before stroke 3"},
      // Read back from the store, which does not keep who was written: the next stroke out of order.
      {{V::Order, V::Order, V::Path}, {}, StrokeAdvice::Kind::Order, 0, "Stroke 1 comes before stroke 2"},
      {{V::Ok, V::Ok, V::Order}, {}, StrokeAdvice::Kind::Order, 2, "Check where stroke 3 comes"},
  };
  for (const Case& c : cases) {
    const StrokeAdvice advice = adviceFor(c.verdicts, c.writtenAs);
    EXPECT_EQ(advice.kind, c.kind) << c.text;
    EXPECT_EQ(advice.stroke, c.stroke) << c.text;
    EXPECT_EQ(advice.text(), c.text);
  }
  // Files is one instance for the process, so the English words would otherwise carry over into
  // the next test. The checks above do not stop the test, so this is reached after a mismatch too.
  engine::Files::instance().setDeviceLanguage("");
  localized_text::forgetLoadedTable();
}

TEST(StrokeAdviceTest, TheJapaneseWordsNameBothStrokesOfAnOrder) {
  engine::Files::instance().setDeviceLanguage("ja");
  localized_text::forgetLoadedTable();
  const std::vector<StrokeVerdict> verdicts = {StrokeVerdict::Ok, StrokeVerdict::Order, StrokeVerdict::Order};
  // writtenAs[1] is 2, so stroke 3 stood where stroke 2 belongs, and both numbers appear in the
  // sentence.
  EXPECT_EQ(adviceFor(verdicts, std::vector<int>{0, 2, 1}).text(), "2かくめは 3かくめの まえだよ");
  EXPECT_EQ(adviceFor(std::vector<StrokeVerdict>{StrokeVerdict::Backwards}).text(),
            "1かくめは むきが はんたいだよ");
  engine::Files::instance().setDeviceLanguage("");
  localized_text::forgetLoadedTable();
}

TEST(StrokeAdviceTest, TheMarkStandsWhereTheStrokeGoesWrong) {
  const auto lines = chardata::centreLines(kHiraganaA);
  const chardata::CentreLine first = lines[0];
  const engine::Vec2 start{first.front().x, first.front().y}, end{first.back().x, first.back().y};
  // A wrong start and a wrong direction are both marked where the stroke should begin, a wrong end
  // where it should finish.
  EXPECT_EQ(adviceMark({StrokeAdvice::Kind::Start, 0, -1}, lines), start);
  EXPECT_EQ(adviceMark({StrokeAdvice::Kind::Backwards, 0, -1}, lines), start);
  EXPECT_EQ(adviceMark({StrokeAdvice::Kind::End, 0, -1}, lines), end);
  // For a wrong path the mark lies about halfway along the line. Its distances to the two ends may
  // differ by 40, since neither the line nor the middle point is exact.
  const engine::Vec2 middle = adviceMark({StrokeAdvice::Kind::Path, 0, -1}, lines);
  EXPECT_NEAR(middle.distance(start), middle.distance(end), 40);  // the bar of あ is nearly straight
  // あ has no line with index 5. The answer is then the origin, and the lines are not read out of
  // range.
  EXPECT_EQ(adviceMark({StrokeAdvice::Kind::Path, 5, -1}, lines), engine::Vec2(0, 0));
}

struct Box {
  float left, bottom, right, top;
  // The comparisons are strict, so boxes that only touch do not overlap: a right edge at 10 and a
  // left edge at 10 give false.
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// Where a node is drawn, in world points.
Box worldBox(const engine::Node* node) {
  // All four corners are transformed because the node may be scaled or turned. The result is the
  // upright box around them, which for a turned node is larger than the node, so the overlap
  // checks err on the strict side. Children that reach outside the node's own size are not
  // included.
  const engine::Affine toWorld = node->nodeToWorldTransform();
  const engine::Size size = node->contentSize();
  // Starts inside out, so that the first corner replaces all four sides.
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 corner :
       {engine::Vec2{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}}) {
    const engine::Vec2 p = toWorld.apply(corner);
    box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
           std::max(box.top, p.y)};
  }
  return box;
}

struct Screen {
  int width, height;
};

class AdviceScreensTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Done here and not at the end of the test, because a failed ASSERT leaves the test body early.
  void TearDown() override {
    engine::Files::instance().setDeviceLanguage("");
    localized_text::forgetLoadedTable();
    PracticeTest::TearDown();
  }

  // The frame is drawn on every call but saved only if TENARAI_FULL_FRAMES names a folder. That
  // folder must exist already, since ofstream does not create it and a failed write goes
  // unnoticed. A saved name looks like advice_wrong_640x960.png.
  void keep(const std::string& state) {
    const engine::Image frame = drawFrame();
    if (const char* folder = std::getenv("TENARAI_FULL_FRAMES")) {
      const auto png = engine::encodePng(frame);
      const std::string name = "advice_" + state + "_" + std::to_string(GetParam().width) + "x" +
                               std::to_string(GetParam().height) + ".png";
      std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }

  // The note is on screen, clear of the stamp, the digits and the strip, and its words are at least
  // as tall as the countdown's caption.
  void expectClear(const std::string& state) {
    // The cast gives null for a missing child as well as for one of another type, so one assertion
    // covers both. It ends only this helper, and the test that called it goes on.
    auto* note = dynamic_cast<AdviceNote*>(detail()->childByTag(Detail::kAdviceTag));
    ASSERT_NE(note, nullptr) << state;
    const Box plate = worldBox(note->plate());
    for (int tag : {Detail::kStampTag, Detail::kOnesTag, Detail::kTensTag, Detail::kHundredsTag}) {
      const engine::Node* shown = detail()->childByTag(tag);
      // The stamp and the ones digit must be there after any attempt. The other digits depend on
      // the score: 7 has no tens and 64 no hundreds, so these are checked only when present.
      if (tag == Detail::kStampTag || tag == Detail::kOnesTag) {
        EXPECT_NE(shown, nullptr) << state << " tag " << tag;
      }
      if (shown) {
        EXPECT_FALSE(plate.overlaps(worldBox(shown))) << state << " covers tag " << tag;
      }
    }
    EXPECT_FALSE(plate.overlaps(worldBox(detail()->archiveView()))) << state << " covers the strip";
    // Gathers the strip and its visible descendants in a list that grows while it is walked, hence
    // the index instead of iterators. A hidden child is left out together with everything below
    // it.
    std::vector<const engine::Node*> strip{detail()->archiveStrip()};
    for (std::size_t k = 0; k < strip.size(); ++k)
      for (const engine::Node* child : strip[k]->children())
        if (child->isVisible()) strip.push_back(child);
    // Counted so that a strip without any sprite fails below, where otherwise there would be
    // nothing to overlap and the check would pass.
    int drawn = 0;
    for (const engine::Node* part : strip) {
      if (!dynamic_cast<const engine::Sprite*>(part)) continue;
      ++drawn;
      EXPECT_FALSE(plate.overlaps(worldBox(part))) << state << " covers a part of the strip";
    }
    EXPECT_GT(drawn, 0) << state;
    // The visible area need not begin at the origin, so its corner is added before the plate's
    // edges are compared.
    const engine::Vec2 origin = engine::Director::instance().visibleOrigin();
    const engine::Size visible = engine::Director::instance().visibleSize();
    const Box screen{origin.x, origin.y, origin.x + visible.width, origin.y + visible.height};
    EXPECT_GE(plate.left, screen.left);
    EXPECT_LE(plate.right, screen.right);
    EXPECT_GE(plate.bottom, screen.bottom);
    // The caption has no tag to ask for here, so it is found by its text. If that wording changes,
    // the assertion below fails before any height is compared.
    const engine::Label* caption = nullptr;
    for (engine::Node* child : detail()->parts()->children())
      if (auto* label = dynamic_cast<engine::Label*>(child); label && label->string() == "残り")
        caption = label;
    ASSERT_NE(caption, nullptr);
    const Box words = worldBox(note->words());
    const float lines = static_cast<float>(std::max<std::size_t>(1, note->words()->rendered().lines.size()));
    EXPECT_GE((words.top - words.bottom) / lines, (worldBox(caption).top - worldBox(caption).bottom) * 0.95f)
        << state;
  }
};

TEST_P(AdviceScreensTest, AWrongAttemptAndARightOneLeaveStampScoreAndStripInSight) {
  open(GetParam().width, GetParam().height, kHiraganaA, 1, [] {
    engine::Files::instance().setDeviceLanguage("ja");
    localized_text::forgetLoadedTable();
    SaveData::saveFloat(keys::screenScale(), 1);
  });
  untilWriting();
  // The upright before the bar: the message that names two strokes.
  const auto lines = chardata::centreLines(kHiraganaA);
  // Turns a model line into points on the page, so a stroke drawn with it follows the model
  // exactly and only the order can be wrong.
  const auto along = [&](int stroke) {
    std::vector<engine::Vec2> points;
    for (const chardata::LinePoint& p : lines[stroke]) points.push_back(grid(p.x, p.y));
    return points;
  };
  // Strokes 2, 1, 3: the first two have changed places and the third is where it belongs, hence
  // "order order ok" in the store.
  stroke(along(1));
  stroke(along(0));
  stroke(along(2));
  drawFrame();
  EXPECT_EQ(SaveData::loadString(keys::verdict(1, kHiraganaA, 1)), "order order ok");
  EXPECT_EQ(detail()->childByTag(Detail::kAdviceTag), nullptr);  // not before the score is shown
  advance(2.0);
  ASSERT_TRUE(detail()->advice().has_value());
  EXPECT_EQ(detail()->advice()->kind, StrokeAdvice::Kind::Order);
  EXPECT_LE(detail()->score(), 64);
  expectClear("wrong");
  keep("wrong");

  // Starting again has to remove the note of the last attempt before the next one is written.
  detail()->retry();
  advance(0.5);
  EXPECT_EQ(detail()->childByTag(Detail::kAdviceTag), nullptr);
  untilWriting();
  writeAlongCentreLines();
  drawFrame();
  advance(2.0);
  ASSERT_TRUE(detail()->advice().has_value());
  EXPECT_EQ(detail()->advice()->kind, StrokeAdvice::Kind::Praise);
  EXPECT_EQ(detail()->grade(), 1);
  expectClear("right");
  keep("right");

  // The first attempt again, from the strip: the advice read back from the store.
  detail()->loadArchive(1);
  advance(0.3 + 1.0 + 0.6);
  // The store holds only the verdict words, not which stroke was written in which place. The
  // advice is built from "order order ok" alone and must still be of the same kind.
  ASSERT_TRUE(detail()->advice().has_value());
  EXPECT_EQ(detail()->advice()->kind, StrokeAdvice::Kind::Order);
  expectClear("stored");
  keep("stored");
}

// Runs from tall, 1080 by 2400, through square to wide, 1280 by 800, because the room left for the
// note depends on the shape of the screen.
INSTANTIATE_TEST_SUITE_P(Screens, AdviceScreensTest,
                         ::testing::Values(Screen{640, 960}, Screen{540, 960}, Screen{1080, 1920},
                                           Screen{1536, 2048}, Screen{1000, 1000}, Screen{1080, 2400},
                                           Screen{1280, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

using StoredVerdictTest = PracticeTest;

// A verdict text that is not one known word per stroke shows no advice and is logged once; an attempt stored
// without verdicts shows none either, and logs nothing.
TEST_F(StoredVerdictTest, DamagedVerdictsShowNoAdviceAndAreLoggedOnce) {
  // One unknown word, one word too few, one too many, then a doubled, a leading and a trailing
  // space. The last three show that words must be parted by exactly one space with nothing around
  // them.
  const std::string damaged[] = {"ok banana ok", "ok ok",     "ok ok ok ok",
                                 "ok  ok ok",    " ok ok ok", "ok ok ok "};
  open(640, 960, kHiraganaA, 1, [&] {
    // Eight attempts are announced: six damaged, one without verdicts and one intact. Attempts
    // count from 1 and the array from 0, hence attempt - 1 below.
    SaveData::saveInt(keys::attemptCount(1, kHiraganaA), 8);
    for (int attempt = 1; attempt <= 6; ++attempt) {
      SaveData::saveInt(keys::attemptScore(1, kHiraganaA, attempt), 50);
      SaveData::saveString(keys::verdict(1, kHiraganaA, attempt), damaged[attempt - 1]);
    }
    SaveData::saveInt(keys::attemptScore(1, kHiraganaA, 7), 50);  // stored before verdicts were kept
    SaveData::saveInt(keys::attemptScore(1, kHiraganaA, 8), 50);
    SaveData::saveString(keys::verdict(1, kHiraganaA, 8), "ok backwards ok");
  });
  std::vector<std::string> logged;
  // Set after the page is opened, so only lines logged from here on count. Lines on other subjects
  // are dropped, and the sink has to be removed before logged goes out of scope.
  engine::setLogSink([&](const std::string& line) {
    if (line.find("verdict") != std::string::npos) logged.push_back(line);
  });
  untilWriting();
  for (int attempt = 1; attempt <= 7; ++attempt) {
    detail()->loadArchive(attempt);
    advance(0.3 + 1.0 + 0.1);
    EXPECT_FALSE(detail()->advice().has_value()) << attempt;
    EXPECT_EQ(detail()->childByTag(Detail::kAdviceTag), nullptr) << attempt;
  }
  // The intact attempt comes last, after the same wait. It shows that the advice does appear by
  // that time, so its absence for the others is due to their verdicts, and that damaged texts do
  // not stop later advice.
  detail()->loadArchive(8);
  advance(0.3 + 1.0 + 0.1);
  ASSERT_TRUE(detail()->advice().has_value());
  EXPECT_EQ(detail()->advice()->kind, StrokeAdvice::Kind::Backwards);
  EXPECT_NE(detail()->childByTag(Detail::kAdviceTag), nullptr);
  engine::setLogSink({});
  // One line for six damaged texts: the message is given once for the page's run, not once per
  // attempt.
  EXPECT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
}

}  // namespace
