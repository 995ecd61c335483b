#include "practice/advice_note.h"

#include <algorithm>

#include "engine/sprite/sprite.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";
constexpr const char* kRing = "advice_ring.png";
// Rendered at twice the size shown, as the panel's labels are: 14·s points,
// a little larger than the countdown's caption.
constexpr float kFontSize = 28;
constexpr float kLabelScale = 0.5f;
constexpr float kPaperMargin = 16;  // points kept free at each side of the paper, per unit of fixRate
constexpr float kPadding = 4;
constexpr engine::Color3 kSheet{252, 249, 241};
// Light enough to let the ink beneath show through, solid enough to read the words over it.
constexpr std::uint8_t kPlateOpacity = 215;
constexpr engine::Color3 kAdviceColour{42, 64, 120};  // the indigo of the marks
constexpr engine::Color3 kPraiseColour{196, 58, 46};  // the vermilion of the stamps
// The disc ring circles the guide's number disc; the mark ring is a little larger.
constexpr float kDiscRingScale = 0.85f;
constexpr float kMarkRingScale = 1.25f;
// A mark this close to the disc (grid units), as a stroke's start always is, would only blur the disc's ring.
constexpr float kMarkBesideDisc = 45;

}  // namespace

AdviceNote* AdviceNote::create(const StrokeAdvice& advice, int character, const PageGeometry& geometry,
                               float floor) {
  return engine::create<AdviceNote>(advice, character, geometry, floor);
}

bool AdviceNote::init(const StrokeAdvice& advice, int character, const PageGeometry& geometry, float floor) {
  if (!Node::init()) return false;
  const float s = geometry.fixRate();
  const engine::Vec2 paper = geometry.paperCentre();
  const float paperBottom = paper.y - geometry.frameSize.height / 2;
  const bool praise = advice.kind == StrokeAdvice::Kind::Praise;

  words_ = engine::Label::createWithFontFile(advice.text(), kFont, kFontSize * s, {}, engine::HAlign::Center,
                                             engine::VAlign::Center);
  if (!words_) return false;
  words_->setScale(kLabelScale);
  words_->setLineWidth((geometry.frameSize.width - 2 * kPaperMargin * s) / kLabelScale);
  words_->setColor(praise ? kPraiseColour : kAdviceColour);
  const engine::Size text{words_->contentSize().width * kLabelScale,
                          words_->contentSize().height * kLabelScale};
  const float bottom = std::max(paperBottom, floor) + kPadding * s;
  const engine::Vec2 centre{paper.x, bottom + kPadding * s + text.height / 2};

  engine::Sprite* plate = engine::Sprite::create();
  plate->setTextureRect({0, 0, text.width + 4 * kPadding * s, text.height + 2 * kPadding * s});
  plate->setColor(kSheet);
  plate->setOpacity(kPlateOpacity);
  plate->setPosition(centre);
  addChild(plate, 0);
  plate_ = plate;
  words_->setPosition(centre);
  addChild(words_, 1);

  if (praise) return true;
  const auto discs = chardata::guideDiscs(character);
  const engine::Vec2 mark = adviceMark(advice, chardata::centreLines(character));
  if (advice.stroke >= 0 && advice.stroke < static_cast<int>(discs.size())) {
    const engine::Vec2 disc{discs[advice.stroke].x, discs[advice.stroke].y};
    engine::Sprite* ring = engine::Sprite::create(kRing);
    ring->setScale(kDiscRingScale * s);
    ring->setPosition(geometry.gridPoint(disc.x, disc.y));
    addChild(ring, 2);
    discRing_ = ring;
    if (disc.distance(mark) < kMarkBesideDisc) return true;
  }
  engine::Sprite* ring = engine::Sprite::create(kRing);
  ring->setScale(kMarkRingScale * s);
  ring->setPosition(geometry.gridPoint(mark.x, mark.y));
  addChild(ring, 2);
  markRing_ = ring;
  return true;
}
