/*
 * Sets a UTF-8 text as a white picture with the glyphs in its alpha. Each decoded code point gets
 * a face, the faces are measured at one pixel size, the advances decide the line breaks, and the
 * glyphs are stamped line by line. Faces, advances and line ranges all index the same decoded
 * text. Layout runs in pixels; the sizes and left edges handed back are divided by the scale,
 * which must be above 0, while line widths stay in pixels.
 */
#include "engine/text/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_library.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// Clips the glyph to the image and keeps the larger alpha where glyphs overlap: 90 stamped over
// 200 leaves 200. Rows are pitch bytes apart, which can be more than the width.
void stamp(Image& image, const FontFace::Bitmap& glyph, int originX, int originY) {
  for (int row = 0; row < glyph.height; ++row) {
    const int y = originY + row;
    if (y < 0 || y >= image.height) continue;
    for (int column = 0; column < glyph.width; ++column) {
      const int x = originX + column;
      if (x < 0 || x >= image.width) continue;
      const unsigned char coverage = glyph.coverage[row * glyph.pitch + column];
      std::uint8_t* pixel = image.at(x, y);
      pixel[3] = std::max(pixel[3], coverage);
    }
  }
}

}  // namespace

RenderedText renderText(const std::string& utf8, const TextStyle& style, float scale) {
  RenderedText out;
  out.text = decodeUtf8(utf8);
  FontLibrary& fonts = FontLibrary::instance();
  std::vector<FontFace*> preferred;
  if (!style.fontFile.empty()) {
    if (FontFace* face = fonts.openFile(style.fontFile)) preferred.push_back(face);
  }
  // Of a family only the best match is preferred; characters it lacks take the
  // fallback order, which for Japanese asks fontconfig for Japanese fonts.
  if (preferred.empty() && !fonts.family(style.family).empty())
    preferred = {fonts.family(style.family).front()};

  const std::vector<FontFace*> faces = fonts.facesFor(out.text, preferred, style.family);
  // 12 points at scale 1.5 give 18 pixels; tiny sizes stop at 1.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(style.size * scale)));
  float ascender = 0, lineHeight = 0;
  auto measure = [&](FontFace* face) {
    face->setPixelSize(pixelSize);
    ascender = std::max(ascender, face->ascender());
    lineHeight = std::max(lineHeight, face->lineHeight());
  };
  // Measured even if no character uses it, so an empty text, which is still one line, gets a
  // height.
  if (!preferred.empty()) measure(preferred.front());
  for (FontFace* face : faces) {
    if (face) measure(face);
  }
  std::vector<float> advances(out.text.size(), 0);
  for (std::size_t i = 0; i < out.text.size(); ++i) {
    // Control characters keep width 0. measure() has already set each face's size, which the
    // advances depend on.
    if (faces[i] && out.text[i] >= 0x20) advances[i] = faces[i]->advance(out.text[i]);
  }

  float maxWidth = style.lineWidth * scale;
  if (style.box.width > 0) {
    // The tighter limit wins: line width 200 and box width 150 at scale 2 wrap at 300 pixels.
    maxWidth = maxWidth > 0 ? std::min(maxWidth, style.box.width * scale) : style.box.width * scale;
  }
  out.lines = breakLines(out.text, advances, maxWidth, style.hAlign == HAlign::Center);

  float widest = 0;
  for (const TextLine& line : out.lines) widest = std::max(widest, line.width);
  const float blockHeight = lineHeight * out.lines.size();
  const int width = style.box.width > 0 ? static_cast<int>(std::ceil(style.box.width * scale))
                                        : static_cast<int>(std::ceil(widest));
  const int height = style.box.height > 0 ? static_cast<int>(std::ceil(style.box.height * scale))
                                          : static_cast<int>(std::ceil(blockHeight));
  out.image = Image(std::max(0, width), std::max(0, height));
  // stamp() writes alpha only, so the colour is filled in here for every pixel.
  for (std::size_t p = 0; p < out.image.pixels.size(); p += 4) {
    out.image.pixels[p] = out.image.pixels[p + 1] = out.image.pixels[p + 2] = 255;
  }
  out.size = {out.image.width / scale, out.image.height / scale};
  out.lineHeight = lineHeight / scale;

  // Negative when the lines are taller than the box: 60 pixels of text in 40 give -20, so centred
  // text starts at -10 and stamp() clips both ends.
  const float slack = out.image.height - blockHeight;
  const float top = style.vAlign == VAlign::Top ? 0 : style.vAlign == VAlign::Center ? slack / 2 : slack;
  for (std::size_t n = 0; n < out.lines.size(); ++n) {
    const TextLine& line = out.lines[n];
    const float room = out.image.width - line.width;
    const float left = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Center ? room / 2 : room;
    // Whole pixels: glyphs hinted to the pixel grid stay sharp only on it.
    float penX = std::round(left);
    // Rounded from the exact position for each line, so fractions of the line height do not add
    // up.
    const int baseline = static_cast<int>(std::round(top + n * lineHeight + ascender));
    out.lineLeft.push_back(penX / scale);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (!faces[i] || out.text[i] < 0x20) continue;
      const FontFace::Bitmap glyph = faces[i]->render(out.text[i]);
      // Stamped before the next render() reuses the buffer. The glyph's top counts upward, so with
      // baseline 20 and top 9 its first row is 11.
      if (glyph.coverage)
        stamp(out.image, glyph, static_cast<int>(std::round(penX)) + glyph.left, baseline - glyph.top);
      penX += advances[i];
    }
  }
  return out;
}

}  // namespace engine
