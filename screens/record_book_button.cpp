/*
 * Draws the title's two record-book buttons out of text labels, with no picture files, and returns
 * them in one menu. bookButton builds an item in unscaled points and scales the whole by fixRate;
 * makeRecordBookButtons then works in scaled points to set the pair side by side. A tap runs the
 * item's own copy of `open` with that button's player number, so the caller's function object need
 * not outlive the call.
 */
#include "screens/record_book_button.h"

#include <algorithm>
#include <string>
#include "app/records.h"

#include "engine/text/label.h"
#include "screens/records_frame.h"

namespace {

// The seals of the two player buttons: their colours, and their size in points.
constexpr engine::Color3 kFirstSeal{203, 70, 62};
constexpr engine::Color3 kSecondSeal{64, 89, 121};
constexpr float kSealSide = 22;
constexpr float kCaptionSize = 8;

engine::Label* text(const std::string& words, float size, engine::Color3 colour) {
  engine::Label* label = engine::Label::createWithFontFile(words, RecordsFrame::kFont, size);
  label->setColor(colour);
  return label;
}

engine::MenuItem* bookButton(engine::Color3 sealColour, int player, int tag, float fixRate,
                             const std::function<void(int)>& open) {
  auto* item = engine::MenuItemImage::create("", "", [open, player](engine::MenuItem*) { open(player); });
  item->setTag(tag);
  engine::Label* caption = text(recordsText("records_button"), kCaptionSize, RecordsFrame::kInk);
  // As wide as the caption needs, so that neighbours never overlap.
  const engine::Size size{std::max(kSealSide + 8, caption->contentSize().width + 4),
                          kSealSide + kCaptionSize + 4};
  item->setContentSize(size);
  item->setScale(fixRate);
  const engine::Vec2 sealCentre{size.width / 2, size.height - kSealSide / 2};
  engine::Label* seal = text("●", kSealSide * 1.25f, sealColour);
  seal->setPosition(sealCentre);
  item->addChild(seal);
  // Any player number other than kSecondPlayer is shown as 1.
  engine::Label* number = text(player == kSecondPlayer ? "2" : "1", kSealSide * 0.62f, {255, 255, 255});
  number->setPosition(sealCentre);
  item->addChild(number);
  caption->setPosition(size.width / 2, kCaptionSize / 2);
  item->addChild(caption);
  return item;
}

}  // namespace

engine::Menu* makeRecordBookButtons(engine::Vec2 beside, float fixRate,
                                    std::function<void(int player)> open) {
  engine::MenuItem* first = bookButton(kFirstSeal, kFirstPlayer, kFirstPlayerBookTag, fixRate, open);
  engine::MenuItem* second = bookButton(kSecondSeal, kSecondPlayer, kSecondPlayerBookTag, fixRate, open);
  // Both captions are the same words at the same size, so the first item's width serves for the
  // second too.
  const float width = first->contentSize().width * fixRate;
  // Level with the icon, the seal's middle on its middle; the first a seal's width from it.
  const float lift = (kCaptionSize + 4) * fixRate / 2;
  // With fixRate 1 and an item 30 wide, the first stands 14 + 15 + 4 = 33 points right of `beside`
  // and the second at 63. The seal's centre is 6 points above the middle of the 34-point item,
  // hence the lift of 6.
  first->setPosition(beside.x + (kSealSide + 6) * fixRate / 2 + width / 2 + 4 * fixRate, beside.y - lift);
  second->setPosition(first->position().x + width, beside.y - lift);
  engine::Menu* menu = engine::Menu::create({first, second});
  menu->setPosition(0, 0);
  return menu;
}
