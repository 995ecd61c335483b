#include "screens/modal_layer.h"

#include <algorithm>

#include "app/localized_string.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/screen_fit.h"
#include "engine/base/geometry.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

namespace {

// With the menu at (0, 0), the item's position is in the coordinates of the node the menu is added
// to.
engine::Menu* menuWith(engine::MenuItem* item) {
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  return menu;
}

// At the scale the buttons are laid out for, the close button on the window's
// corner would stand partly off the screen on every screen shape: the window
// and all it holds shrink together until it is whole, with a small margin.
void keepInsideVisibleArea(engine::Sprite& window, const engine::Rect& closeBox) {
  const ScreenFit screen = ScreenFit::current();
  const engine::Size size = window.contentSize();
  // The window stands centred, so what counts is the farthest reach from its centre. A window 200
  // wide with a close box ending at 215 reaches 115, not 100.
  const float halfWidth = std::max(size.width / 2, closeBox.maxX() - size.width / 2);
  const float halfHeight = std::max(size.height / 2, closeBox.maxY() - size.height / 2);
  const float scale = window.scaleX();
  // These values become divisors below; a picture without size or a zero scale leaves the window
  // as it is.
  if (halfWidth <= 0 || halfHeight <= 0 || scale <= 0) return;
  const float margin = 4 * screen.fixRate;
  // The cap of 1 lets the window shrink but never grow. With a reach of 115, scale 1.5, margin 4
  // and 300 visible, the width gives 146 / 172.5, about 0.85, and a final scale near 1.27.
  const float fit = std::min({1.0f, (screen.visibleSize.width / 2 - margin) / (halfWidth * scale),
                              (screen.visibleSize.height / 2 - margin) / (halfHeight * scale)});
  window.setScale(scale * fit);
}

}  // namespace

bool ModalLayer::init() {
  if (!engine::Layer::init()) return false;
  dialogScale = SaveData::loadFloat(save_keys::screenScale()) * 1.5f;
  addChild(engine::ColorLayer::create({0, 0, 0, 160}), 1);
  blocker = engine::TouchListener::create();
  blocker->swallowsTouches = true;
  // Returning true claims the touch; together with swallowsTouches this keeps it from the nodes
  // below.
  blocker->onBegan = [](const engine::Touch&) { return true; };
  engine::Director::instance().events().addTouchListener(blocker.get(), this);
  return true;
}

void ModalLayer::open(const std::string& message) {
  engine::Sprite* window = engine::Sprite::create("util/modalwindow.png");
  window->setScale(dialogScale);
  window->setPosition(ScreenFit::current().visibleCenter);
  addChild(window, 2);
  const float W = window->contentSize().width, H = window->contentSize().height;

  auto close = [this](engine::MenuItem* item) { menuCloseCallback(item); };
  engine::MenuItemImage* closeButton =
      engine::MenuItemImage::create("util/btn_modalclose.png", "util/btn_modalclose.png", close);
  const engine::Size closeSize = closeButton->contentSize();
  closeButton->setPosition(W - 0.35f * closeSize.width, H - 0.35f * closeSize.height);
  closeButton->setScale(dialogScale);
  window->addChild(menuWith(closeButton), 3);

  const std::string lang = LocalizedString("language", "");
  const std::string yesName = "util/btn_yes_" + lang + ".png";
  engine::MenuItemImage* yes = engine::MenuItemImage::create(
      yesName, yesName, [this](engine::MenuItem* item) { resultDelegate(item); });
  yes->setPosition(W / 2 - 0.55f * yes->contentSize().width * dialogScale, H / 4.5f * dialogScale);
  yes->setScale(dialogScale);
  yes->setTag(199);
  window->addChild(menuWith(yes), 3, 100);

  const std::string noName = "util/btn_no_" + lang + ".png";
  engine::MenuItemImage* no = engine::MenuItemImage::create(noName, noName, close);
  no->setPosition(W / 2 + 0.55f * no->contentSize().width * dialogScale, H / 4.5f * dialogScale);
  no->setScale(dialogScale);
  no->setTag(200);
  window->addChild(menuWith(no), 3, 105);

  // The window already scales what it holds by dialogScale: the message takes
  // that scale once, and shrinks with the screen as the pictures do.
  // In the Mincho the yes and no buttons are lettered in, so that question and
  // answers read as one hand.
  engine::Label* text = engine::Label::createWithFontFile(message, "Yu Mincho Demibold.ttf", dialogScale * 15,
                                                          {}, engine::HAlign::Center, engine::VAlign::Center);
  const float textScale = dialogScale > 0 ? ScreenFit::current().fixRate / dialogScale : 1;
  text->setScale(textScale);
  text->setPosition(W / 2, 0.65f * H);
  text->setColor({0, 0, 0});
  text->setLineWidth(0.75f * W / textScale);
  window->addChild(text, 3);

  keepInsideVisibleArea(*window, closeButton->boundingBox());
}

void ModalLayer::menuCloseCallback(engine::MenuItem*) { removeFromParent(true); }

void ModalLayer::resultDelegate(engine::MenuItem*) {
  // Holds a reference during the delegate's call, so the layer still exists for the removal even
  // if result() takes it off the screen.
  engine::Ptr<ModalLayer> keepAlive(this);
  if (delegate) delegate->result();
  removeFromParent(true);
}
