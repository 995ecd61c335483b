#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

namespace engine {

// Something in a menu that can be tapped. Its anchor is its centre; the menu
// hit-tests its content rectangle.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* item)>;

  bool init() override;
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Calls the callback, as a completed tap does.
  void activate();

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  // Shown pressed while a touch that began on it stays over it.
  virtual void setSelected(bool selected) { selected_ = selected; }

  // Whether a point in world (scene) coordinates lies on the item.
  bool contains(Vec2 world) const;

 protected:
  virtual void enabledChanged() {}

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// An item of two pictures, normal and selected. An empty name shows nothing:
// an item with no pictures is invisible but still takes taps over the content
// size it is given.
class MenuItemImage : public MenuItem {
 public:
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               Callback callback = {}) {
    return engine::create<MenuItemImage>(normal, selected, std::move(callback));
  }
  bool init(const std::string& normal, const std::string& selected, Callback callback);
  void setSelected(bool selected) override;

 private:
  Sprite* normal_ = nullptr;
  Sprite* selectedImage_ = nullptr;
};

// An item showing a label, drawn darker while selected and grey while disabled.
class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Label* label, Callback callback = {}) {
    return engine::create<MenuItemLabel>(label, std::move(callback));
  }
  bool init(Label* label, Callback callback);
  void setSelected(bool selected) override;
  Label* label() const { return label_; }

 protected:
  void enabledChanged() override;

 private:
  void tint();
  Label* label_ = nullptr;
  Color3 color_;
};

// Holds items anywhere in its own coordinates and turns taps on them into
// calls. A touch that begins on an enabled, visible item is claimed and hidden
// from everything below; the item shows selected while the touch is over it,
// and fires if the touch ends over it. A touch released elsewhere fires nothing.
class Menu : public Node {
 public:
  static Menu* create(const std::vector<MenuItem*>& items = {}) { return engine::create<Menu>(items); }
  bool init(const std::vector<MenuItem*>& items);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  MenuItem* itemAt(Vec2 world) const;

  Ptr<TouchListener> listener_;
  Ptr<MenuItem> tracked_;
  bool enabled_ = true;
};

}  // namespace engine
