#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/image.h"
#include "engine/text/text_layout.h"

namespace engine {

// How to set a piece of text. Sizes are design points.
struct TextStyle {
  // A font file asset; when empty (or missing) the installed `family` is used.
  std::string fontFile;
  std::string family = "sans-serif";
  float size = 12;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  // A fixed box; a zero width or height fits that side to the text.
  Size box;
  // Lines wrap before growing wider than this; 0 wraps only at a fixed box's width.
  // Centred text wraps into lines as even as they can be.
  float lineWidth = 0;
};

// Text set as a picture: white, with the glyph coverage in alpha (a label
// tints it with its colour). The picture has `scale` pixels per design point,
// so text stays crisp at any content scale factor.
struct RenderedText {
  Image image;
  Size size;  // design points
  std::vector<TextLine> lines;
  std::u32string text;
  float lineHeight = 0;  // design points
  // Left edge of each line inside the picture, design points.
  std::vector<float> lineLeft;
};

RenderedText renderText(const std::string& utf8, const TextStyle& style, float scale);

}  // namespace engine
