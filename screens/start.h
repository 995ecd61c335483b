#pragma once

#include "app/screen_fit.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/menu.h"

// The title: the two player buttons with each player's progress bars and
// score difference, the settings button and the maker's link icons. All it
// shows is read from the store each time it is made.
class Start : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static Start* create() { return engine::create<Start>(); }
  bool init() override;

  // Measures the screen against "container.png" and stores the width ratio as "scale".
  void checkScreenSize();
  static engine::Size scaleMeasure(engine::Size a, engine::Size b);
  engine::Vec2 fixPoint(int x, int y) const { return screen.fixPoint(x, y); }

  void makeInterface();
  void setStatus();
  void makeStatusBar(int x, int y, engine::Color3 colour, int value, int tag);
  void makeScoreDifference(int x, int y, int first, int best, int tag);

  void menuSelect(engine::MenuItem* sender);
  void openSetting(engine::MenuItem* sender);
  void linkSelect(engine::MenuItem* sender);
  // The back key: closes the topmost link overlay, or else ends the process.
  void onKeyReleased(engine::Key key);

 private:
  // Where the title's buttons, bars and labels stand: fixPoint on every
  // upright screen, down to 3:4; on a squatter visible area (a window shown
  // without an upright area) fixPoint would put the lower group below the
  // screen, and there it keeps its design distances from the visible bottom.
  engine::Vec2 placeLow(int x, int y) const;
  // The scale of the lower group's buttons: fixPoint squeezes their distances
  // to the visible height, and the buttons shrink with them so that they stay
  // apart and on the screen.
  float lowScale() const;
  bool fitsUpright() const;
  void sumTotals();
  // The largest scale at which the link panel, hung at its place, ends above
  // the seal of the background picture.
  float panelScaleAbove(const engine::Sprite& background, const engine::Sprite& panel) const;

  // fixRate and visibleCenter of this screen, with the visible rectangle they come from.
  ScreenFit screen;
  bool menuEnabled = false;
  float storedScale = 0;
  int player1First = 0;
  int player2First = 0;
  int player1Max = 0;
  int player2Max = 0;
};
