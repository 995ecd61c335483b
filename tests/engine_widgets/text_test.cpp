/*
 * Checks line breaking, UTF-8 decoding and drawn text. The breaking tests set character widths by
 * hand and need no font; the drawing tests render with installed fonts and measure where the ink
 * falls. Sizes given to a style are points, while pictures and the widths of rendered lines are
 * pixels, points times the scale passed to renderText. The label test changes the scale of the
 * shared Director and has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/text/font_library.h"
#include "engine/text/label.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_renderer.h"
#include "engine/text/utf8.h"
#include "tests/engine_widgets/test_support.h"

namespace {

using engine::HAlign;
using engine::VAlign;

// Installed by fonts-droid-fallback, a dependency of the engine.
const char* const kFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// With a width of 1 for each character, maxWidth counts characters, and 0 sets no limit. A line's
// end is exclusive and stands before the space or line feed that broke it, so those drop out of
// the slices.
std::vector<std::u32string> lineTexts(const std::u32string& text, float maxWidth, bool balance = false) {
  const std::vector<float> unit(text.size(), 1.0f);
  std::vector<std::u32string> out;
  for (const engine::TextLine& line : engine::breakLines(text, unit, maxWidth, balance))
    out.push_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(LineBreakTest, BreaksLatinAtSpacesAndJapaneseBetweenCharacters) {
  using Lines = std::vector<std::u32string>;
  // Some cases turn on what may not start a line. In あいう。えお at 3, あいう fits, but 。 would lead the
  // next line, so う moves down with it. In the long word, ij stays alone because "ij xy" is 5
  // wide. A final line feed gives one more, empty line.
  const struct {
    const char* what;
    std::u32string text;
    float width;
    Lines expected;
  } cases[] = {
      {"no limit", U"hello world", 0, {U"hello world"}},
      {"at spaces", U"hello world again", 11, {U"hello world", U"again"}},
      {"each word", U"hello world again", 7, {U"hello", U"world", U"again"}},
      {"long word split", U"abcdefghij xy", 4, {U"abcd", U"efgh", U"ij", U"xy"}},
      {"japanese anywhere", U"あいうえおかきくけこ", 4, {U"あいうえ", U"おかきく", U"けこ"}},
      {"closing mark stays", U"あいう。えお", 3, {U"あい", U"う。", U"えお"}},
      {"small kana stays", U"きゃきゅきょ", 3, {U"きゃ", U"きゅ", U"きょ"}},
      {"mixed", U"漢字 and kana かな", 5, {U"漢字", U"and", U"kana", U"かな"}},
      {"line feeds", U"one\ntwo\n", 0, {U"one", U"two", U""}},
      {"trailing space", U"ab  ", 0, {U"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lineTexts(c.text, c.width), c.expected);
  }
}

// Japanese lines end where a phrase ends, and a centred message is set in even lines.
TEST(LineBreakTest, JapanesePrefersTheEndOfAPhraseAndCentredLinesComeOutEven) {
  using Lines = std::vector<std::u32string>;
  // プレイヤー1の記録を is 10 wide and the rest 6. At 12 two more characters would fit, but the line goes
  // back to end after を. Balanced, the same text becomes 7 and 9, closer than 10 and 6. In
  // あいうえかきました at 7, a full line would split ました and one of 6 would leave it leading, so the line
  // takes 5. Balanced Latin gives up "aa bb cc dd", which fits 11 exactly, for lines of 8 and 5.
  const struct {
    const char* what;
    std::u32string text;
    float width;
    bool balance;
    Lines expected;
  } cases[] = {
      {"after a particle",
       U"プレイヤー1の記録を消しますか？",
       12,
       false,
       {U"プレイヤー1の記録を", U"消しますか？"}},
      {"even lines", U"プレイヤー1の記録を消しますか？", 12, true, {U"プレイヤー1の", U"記録を消しますか？"}},
      {"after punctuation", U"はい、けしますか", 6, false, {U"はい、", U"けしますか"}},
      {"で of ですか is no particle", U"きろくをよろしいですか", 9, false, {U"きろくを", U"よろしいですか"}},
      {"no phrase end fits", U"あいうえおかきくけこ", 4, false, {U"あいうえ", U"おかきく", U"けこ"}},
      {"でした stays with the verb",
       U"Playストアのページを開けませんでした",
       10,
       false,
       {U"Playストアの", U"ページを", U"開けませんでした"}},
      {"ました neither split nor leading", U"あいうえかきました", 7, false, {U"あいうえか", U"きました"}},
      {"balanced latin", U"aa bb cc dd ee", 11, true, {U"aa bb cc", U"dd ee"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lineTexts(c.text, c.width, c.balance), c.expected);
  }
}

TEST(LineBreakTest, LineWidthsLeaveOutBreakingSpaces) {
  const std::u32string text = U"ab cd";
  // The space is 10 wide, more than the limit of 8 by itself. Still ab is 1 + 2 = 3 and cd is 3 +
  // 4 = 7, because the space at the break counts for neither line.
  const std::vector<float> widths = {1, 2, 10, 3, 4};
  const auto lines = engine::breakLines(text, widths, 8);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 3);
  EXPECT_FLOAT_EQ(lines[1].width, 7);
}

TEST(Utf8Test, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(engine::decodeUtf8("a\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80"), U"aéあ😀");
  // A sequence cut off after two of its three bytes gives one U+FFFD for each byte, not one for
  // the whole.
  EXPECT_EQ(engine::decodeUtf8("x\xe3\x81"), U"x\ufffd\ufffd");
  EXPECT_EQ(engine::decodeUtf8("\xc0\xaf"), U"\ufffd\ufffd");  // overlong
}

// Extent of the drawn glyphs in pixels: {minX, minY, maxX, maxY}, or empty.
std::array<int, 4> ink(const engine::Image& image) {
  // The box starts inside out, so a picture without ink keeps -1 as its maximum, which callers
  // test with box[2] >= 0. Alpha of 64 or less counts as empty, which leaves out the faint edges
  // of glyphs.
  std::array<int, 4> box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y)[3] > 64) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
  return box;
}

engine::TextStyle fileStyle(float size) {
  engine::TextStyle style;
  style.fontFile = kFontFile;
  style.size = size;
  return style;
}

TEST(TextRenderTest, AlignsInsideAFixedBox) {
  engine::TextStyle style = fileStyle(20);
  style.box = {200, 80};
  const struct {
    HAlign h;
    VAlign v;
  } placements[] = {
      {HAlign::Left, VAlign::Top}, {HAlign::Center, VAlign::Center}, {HAlign::Right, VAlign::Bottom}};
  std::vector<std::array<int, 4>> boxes;
  // Three placements on the diagonal cover the start, middle and end of both axes. The box fixes
  // the picture at 200 x 80 whatever the text measures.
  for (const auto& p : placements) {
    style.hAlign = p.h, style.vAlign = p.v;
    const engine::RenderedText text = engine::renderText("Hamburg", style, 1);
    ASSERT_EQ(text.image.width, 200);
    ASSERT_EQ(text.image.height, 80);
    boxes.push_back(ink(text.image));
    ASSERT_GE(boxes.back()[2], 0) << "nothing drawn";
  }
  const int inkWidth = boxes[0][2] - boxes[0][0];
  // The vertical limits are wider than the horizontal ones, since a line is taller than its
  // letters and leaves room above or below them.
  EXPECT_LE(boxes[0][0], 3);
  EXPECT_LE(boxes[0][1], 8);
  EXPECT_NEAR((boxes[1][0] + boxes[1][2]) / 2.0, 100, 3);
  EXPECT_NEAR((boxes[1][1] + boxes[1][3]) / 2.0, 40, 6);
  EXPECT_GE(boxes[2][2], 200 - 3);
  EXPECT_GE(boxes[2][3], 80 - 10);
  EXPECT_EQ(boxes[2][2] - boxes[2][0], inkWidth) << "alignment moves the text without changing it";
}

TEST(TextRenderTest, RendersAtTheContentScaleFactor) {
  const engine::RenderedText one = engine::renderText("Crisp text", fileStyle(16), 1);
  const engine::RenderedText two = engine::renderText("Crisp text", fileStyle(16), 2);
  // Hinting rounds each glyph to whole pixels, so the sizes agree only roughly.
  EXPECT_NEAR(two.image.width, 2 * one.image.width, 0.05 * two.image.width);
  EXPECT_NEAR(two.image.height, 2 * one.image.height, 2);
  // Size and lineHeight are in points, so they stay nearly the same while the picture's sides
  // double.
  EXPECT_NEAR(two.size.width, one.size.width, 0.05 * one.size.width);
  EXPECT_NEAR(two.lineHeight, one.lineHeight, 0.5f);
}

TEST(TextRenderTest, WrapsAtTheLineWidth) {
  const struct {
    const char* what;
    const char* text;
    std::size_t atLeastLines;
  } cases[] = {
      {"latin", "The quick brown fox jumps over the lazy dog", 3},
      {"japanese", "記録をすべて消去します。よろしいですか？", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TextStyle style;
    style.family = "Droid Sans";
    style.size = 15;
    style.hAlign = HAlign::Center;
    // 110 points at scale 2 are the 220 pixels the lines are measured against below.
    style.lineWidth = 110;
    const engine::RenderedText text = engine::renderText(c.text, style, 2);
    ASSERT_GE(text.lines.size(), c.atLeastLines);
    for (const engine::TextLine& line : text.lines) EXPECT_LE(line.width, 220);
    EXPECT_LE(text.image.width, 220);
    EXPECT_NEAR(text.image.height, text.lines.size() * text.lineHeight * 2, 1);
    // The last line is left out because it ends with the text, not at a break. For the others, end
    // is the index of the first character after the line.
    for (std::size_t n = 0; n + 1 < text.lines.size(); ++n) {
      const char32_t after = text.text[text.lines[n].end];
      if (std::string(c.what) == "latin") {
        EXPECT_EQ(after, U' ') << "Latin lines end at a space";
      }
    }
    // Centred lines: the ink of every line is centred on the picture, give or
    // take the room a glyph such as ？ leaves on one side of its cell.
    const int band = static_cast<int>(text.lineHeight * 2);
    // Line n starts at row n * band. Its rows are copied into a picture of their own so that ink()
    // measures that line alone, and the copy stops at the bottom edge in case rounding puts the
    // last band past it.
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
      engine::Image row(text.image.width, band);
      for (int y = 0; y < band && static_cast<int>(n) * band + y < text.image.height; ++y)
        std::copy_n(text.image.at(0, static_cast<int>(n) * band + y), text.image.width * 4, row.at(0, y));
      const auto box = ink(row);
      ASSERT_GE(box[2], 0) << "line " << n << " shows nothing";
      // The allowance is 0.3 of the font size in pixels, 0.3 * 15 * 2 = 9.
      EXPECT_NEAR((box[0] + box[2]) / 2.0, text.image.width / 2.0, 0.3 * style.size * 2) << "line " << n;
    }
  }
}

TEST(TextRenderTest, SystemFontFallsBackToAFontThatHasJapanese) {
  const std::u32string text = U"Aあ漢カ";
  auto& fonts = engine::FontLibrary::instance();
  // One face comes back for each code point, so Latin and Japanese in one string may use different
  // fonts.
  const auto faces = fonts.facesFor(text, fonts.family("Droid Sans"), "Droid Sans");
  for (std::size_t i = 0; i < text.size(); ++i) {
    ASSERT_NE(faces[i], nullptr);
    EXPECT_TRUE(faces[i]->hasGlyph(text[i])) << "code point " << static_cast<int>(text[i]);
  }
}

TEST(TextRenderTest, MissingFontFileLogsOnceAndStillDraws) {
  // A name of its own on every run: the library reports each missing name once per process.
  static int run = 0;
  testsupport::LogCapture log;
  engine::TextStyle style;
  style.fontFile = "No Such Font " + std::to_string(run++) + ".ttf";
  style.size = 20;
  // The second round must draw as well but add no line to the log.
  for (int i = 0; i < 2; ++i) {
    const engine::RenderedText text = engine::renderText("残り 12", style, 1);
    EXPECT_GE(ink(text.image)[2], 0);
  }
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(LabelTest, SetStringRendersAgainInsideAFixedBox) {
  engine::Director::instance().setContentScaleFactor(2);
  engine::Label* label = engine::Label::createWithFontFile("7", kFontFile, 20);
  ASSERT_NE(label, nullptr);
  const engine::Size one = label->contentSize();
  label->setString("1234567");
  EXPECT_GT(label->contentSize().width, one.width * 4);
  EXPECT_EQ(label->texture()->pixelWidth(), static_cast<int>(label->rendered().image.width));
  EXPECT_NEAR(label->texture()->pixelWidth(), label->contentSize().width * 2, 1);

  // From here the size is the box's and not the text's, so even an empty string keeps 300 x 40.
  label->setDimensions({300, 40});
  EXPECT_EQ(label->contentSize(), (engine::Size{300, 40}));
  label->setString("");
  EXPECT_EQ(label->contentSize(), (engine::Size{300, 40}));
  engine::Director::instance().setContentScaleFactor(1);
  engine::ReleasePool::drain();
}

}  // namespace
