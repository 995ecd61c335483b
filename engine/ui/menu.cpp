/*
 * Lets one menu-wide touch listener serve all the items, which have none of their own. onBegan
 * finds an item through itemAt and stores it in tracked_; moves update its selected look, and the
 * end or cancel clears tracked_ again. Only the end can lead to activate, which runs the item's
 * callback. The image and label items change their look by overriding setSelected, and the label
 * also through enabledChanged.
 */
#include "engine/ui/menu.h"

#include <algorithm>

#include "engine/core/director.h"

namespace engine {

bool MenuItem::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void MenuItem::activate() {
  // Checked here as well as in itemAt, so an item disabled while the finger is down does not fire
  // on release.
  if (!enabled_ || !callback_) return;
  Ptr<MenuItem> keepAlive(this);  // the callback may remove the item
  callback_(this);
}

void MenuItem::setEnabled(bool enabled) {
  // Setting the same value again returns early, so enabledChanged runs only on a real change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  enabledChanged();
}

bool MenuItem::contains(Vec2 world) const {
  const Vec2 local = convertToNodeSpace(world);
  const Size size = contentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, Callback callback) {
  MenuItem::init();
  setCallback(std::move(callback));
  if (!normal.empty()) {
    normal_ = Sprite::create(normal);
    normal_->setAnchorPoint({0, 0});
    addChild(normal_);
    setContentSize(normal_->contentSize());
  }
  if (!selected.empty()) {
    selectedImage_ = Sprite::create(selected);
    selectedImage_->setAnchorPoint({0, 0});
    selectedImage_->setVisible(false);
    addChild(selectedImage_);
    // The normal picture decides the tap area; the selected one does so only when it stands alone.
    if (!normal_) setContentSize(selectedImage_->contentSize());
  }
  return true;
}

void MenuItemImage::setSelected(bool selected) {
  MenuItem::setSelected(selected);
  // Without a selected picture the normal one stays.
  if (!selectedImage_) return;
  selectedImage_->setVisible(selected);
  if (normal_) normal_->setVisible(!selected);
}

bool MenuItemLabel::init(Label* label, Callback callback) {
  MenuItem::init();
  setCallback(std::move(callback));
  label_ = label;
  if (label_) {
    // Kept as the base for tint. Deriving the darker shade from the label's current colour would
    // darken it further with each press.
    color_ = label_->color();
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    setContentSize(label_->contentSize());
  }
  return true;
}

void MenuItemLabel::tint() {
  if (!label_) return;
  // Disabled is tested first, so it wins over selected.
  if (!isEnabled()) {
    label_->setColor({128, 128, 128});
  } else if (isSelected()) {
    // Each channel drops to 60 percent and is truncated: 200 becomes 120.
    label_->setColor({static_cast<std::uint8_t>(color_.r * 0.6f), static_cast<std::uint8_t>(color_.g * 0.6f),
                      static_cast<std::uint8_t>(color_.b * 0.6f)});
  } else {
    label_->setColor(color_);
  }
}

void MenuItemLabel::setSelected(bool selected) {
  MenuItem::setSelected(selected);
  tint();
}

void MenuItemLabel::enabledChanged() { tint(); }

bool Menu::init(const std::vector<MenuItem*>& items) {
  setContentSize(Director::instance().designSize());
  for (MenuItem* item : items) addChild(item);
  listener_ = TouchListener::create();
  listener_->swallowsTouches = true;
  listener_->onBegan = [this](const Touch& touch) {
    // While an item is tracked, another finger is refused, so it cannot replace the item or end
    // its press.
    if (!enabled_ || tracked_) return false;
    tracked_ = itemAt(touch.location);
    if (!tracked_) return false;
    tracked_->setSelected(true);
    return true;
  };
  listener_->onMoved = [this](const Touch& touch) {
    // Only the item first touched is followed; sliding onto a neighbour does not select that one.
    if (tracked_) tracked_->setSelected(tracked_->contains(touch.location));
  };
  listener_->onEnded = [this](const Touch& touch) {
    // The local Ptr holds the item while tracked_ is cleared. Clearing first means the menu is
    // ready for a new touch before the callback runs, and no member is needed after it.
    Ptr<MenuItem> item = tracked_;
    tracked_ = nullptr;
    if (!item) return;
    item->setSelected(false);
    // The item may have been hidden or removed while the finger was down.
    if (item->parent() == this && item->isVisible() && item->contains(touch.location)) item->activate();
  };
  listener_->onCancelled = [this](const Touch&) {
    if (tracked_) tracked_->setSelected(false);
    tracked_ = nullptr;
  };
  Director::instance().events().addTouchListener(listener_.get(), this);
  return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
  // Topmost first: the last child drawn wins.
  const auto& items = children();
  for (auto child = items.rbegin(); child != items.rend(); ++child) {
    // Children that are not menu items give null here and are passed over, as are hidden and
    // disabled items, so a usable item beneath them can still be hit.
    auto* item = dynamic_cast<MenuItem*>(*child);
    if (item && item->isVisible() && item->isEnabled() && item->contains(world)) return item;
  }
  return nullptr;
}

}  // namespace engine
