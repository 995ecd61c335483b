#include "practice/missing_picture_note.h"

#include "app/localized_string.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
// Rendered at twice the size shown, as the page's other labels are, to stay sharp.
constexpr float kLabelScale = 0.5f;
// The grey of pencil: it reads as a note on the paper, not as a teacher's mark.
constexpr engine::Color3 kNoteColour{96, 96, 104};

}  // namespace

engine::Label* missingPictureNote(float width, float fontSize) {
  engine::Label* note = engine::Label::createWithFontFile(
      LocalizedString("picture_not_saved", "Picture not saved"), kFont, fontSize / kLabelScale, {},
      engine::HAlign::Center, engine::VAlign::Center);
  if (!note) return nullptr;
  note->setScale(kLabelScale);
  note->setLineWidth(width / kLabelScale);
  note->setColor(kNoteColour);
  return note;
}
