#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/ui/menu.h"

// The overlay the title's link icons lay over it: a store page goes to the
// host, and a small notice says whether it opened; any other address shows
// in the page widget on a green backdrop, with a close button and the maker's
// logo in the strip the page leaves free (the widget itself refuses what is
// not a web page).
class WebView : public engine::Layer {
 public:
  static WebView* create() { return engine::create<WebView>(); }

  void load(const std::string& url);
  // Every close button: the banner comes back and the overlay goes.
  void back(engine::MenuItem* sender);
  // The invisible item behind the page only keeps taps from the title.
  void touchWebBackGround(engine::MenuItem* sender);

  bool isLandscape() const { return landscape; }

 private:
  void makePage(const std::string& url, float buttonScale);
  void makeStoreNotice(bool opened);

  bool landscape = false;
};
