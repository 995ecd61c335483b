#pragma once

#include <string>

#include "engine/sprite/sprite.h"
#include "engine/text/text_renderer.h"

namespace engine {

// A line or block of text: a sprite whose picture is the rendered text, white
// glyphs tinted by the node's colour. Changing the text or its layout renders
// it again at the content scale factor in force.
class Label : public Sprite {
 public:
  static Label* createWithFontFile(const std::string& text, const std::string& fontFile, float size,
                                   Size box = {}, HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
  static Label* createWithSystemFont(const std::string& text, const std::string& family, float size,
                                     Size box = {}, HAlign hAlign = HAlign::Left,
                                     VAlign vAlign = VAlign::Top);
  bool init(const std::string& text, const TextStyle& style);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // Wraps lines before they grow wider than this many points; 0 = no limit.
  void setLineWidth(float points);
  // A fixed box; zero sides fit the text.
  void setDimensions(Size box);
  void setAlignment(HAlign hAlign, VAlign vAlign);
  const TextStyle& style() const { return style_; }
  // The layout of the last rendering.
  const RenderedText& rendered() const { return rendered_; }

 private:
  void render();

  std::string text_;
  TextStyle style_;
  RenderedText rendered_;
};

}  // namespace engine
