#pragma once

#include "app/screen_fit.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

class ScrollViewController;

// The character menu: the three scripts in one vertically scrolling list of
// kana-table blocks (hiragana, katakana, the basic kanji), each character a
// button carrying the stamp of the player's latest attempt. A tap stores the
// character and opens the practice page; the back button returns to the title.
class MenuPage : public engine::Layer {
 public:
  static constexpr int kControllerTag = 1;
  static constexpr int kBackMenuTag = 100;
  static constexpr int kBannerTag = 502;
  // Taps on characters between interstitial adverts.
  static constexpr int kTapsPerAdvert = 5;

  static MenuPage* create() { return engine::create<MenuPage>(); }
  // Null when the page cannot be made.
  static engine::Scene* createScene();
  bool init() override;

  void makeInterface();
  void setMenu();
  void setScore(int r, int v, int g);
  void setTitle();

  void goDetail(engine::Button* sender, engine::Button::TouchEvent eventType);
  void back(engine::MenuItem* sender);

  engine::ScrollView* scrollView() const { return pScrollView; }
  // What scrolls: pictures, buttons, stamps and headings.
  engine::Node* content() const { return layer; }
  ScrollViewController* controller() const;
  int lastInterCounter() const { return interCounter; }

 private:
  void blockTouchesOnBanner(engine::Node* banner);
  void showCharacter(int n);
  void listenForBackKey();

  int player = 0;
  float fixRate = 1;
  float charScale = 0.5f;
  engine::Vec2 startPoint;
  engine::Vec2 visibleCenter;
  bool canGo = true;
  ScreenFit fit;

  engine::ScrollView* pScrollView = nullptr;
  engine::Node* layer = nullptr;
  int interCounter = 0;
};
