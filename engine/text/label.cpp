/*
 * Keeps a text with its style and shows it as the sprite's texture. The factories pack their
 * arguments into a TextStyle, init() stores it and draws the first picture, and each setter
 * changes its part and calls render(), which rebuilds the whole picture.
 */
#include "engine/text/label.h"

#include "engine/core/director.h"

namespace engine {

namespace {
TextStyle styleOf(float size, Size box, HAlign hAlign, VAlign vAlign) {
  TextStyle style;
  style.size = size;
  style.box = box;
  style.hAlign = hAlign;
  style.vAlign = vAlign;
  return style;
}
}  // namespace

Label* Label::createWithFontFile(const std::string& text, const std::string& fontFile, float size, Size box,
                                 HAlign hAlign, VAlign vAlign) {
  TextStyle style = styleOf(size, box, hAlign, vAlign);
  // The family keeps its default, which renderText() uses if this file cannot be opened.
  style.fontFile = fontFile;
  return engine::create<Label>(text, style);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float size, Size box,
                                   HAlign hAlign, VAlign vAlign) {
  TextStyle style = styleOf(size, box, hAlign, vAlign);
  // The font file stays empty, which makes renderText() choose by family.
  style.family = family;
  return engine::create<Label>(text, style);
}

bool Label::init(const std::string& text, const TextStyle& style) {
  Sprite::init();
  text_ = text;
  style_ = style;
  render();
  return true;
}

void Label::setString(const std::string& text) {
  // The same text again costs no rendering; the other setters render on every call.
  if (text == text_) return;
  text_ = text;
  render();
}

void Label::setLineWidth(float points) {
  style_.lineWidth = points;
  render();
}

void Label::setDimensions(Size box) {
  style_.box = box;
  render();
}

void Label::setAlignment(HAlign hAlign, VAlign vAlign) {
  style_.hAlign = hAlign;
  style_.vAlign = vAlign;
  render();
}

void Label::render() {
  const float scale = Director::instance().contentScaleFactor();
  rendered_ = renderText(text_, style_, scale);
  setTexture(rendered_.image.empty() ? nullptr : Texture::create(rendered_.image));
  // An empty text still has its fixed box.
  if (rendered_.image.empty()) setContentSize(rendered_.size);
}

}  // namespace engine
