/*
 * Drives the link overlay on a headless title screen and checks what an address makes of it. Text
 * with an http or https address in it gets an engine page inside the overlay, while a market
 * address goes to the host and leaves a notice. A test either hangs an overlay on title_ through
 * overlayFor or taps one of the title's icons and finds the overlay among its children. Each test
 * launches a screen before it builds the title. What the overlay asks of its surroundings is read
 * back from the recording host.
 */
#include "screens/web_view.h"

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/text/label.h"
#include "engine/ui/web_view.h"
#include "screens/start.h"
#include "tests/screens/screen_fixture.h"

namespace {

class LinkOverlayTest : public ScreenTest {
 protected:
  // Builds the title on the first call and reuses it afterwards, so overlays from successive calls
  // pile up on the same title. A test that wants a fresh title sets title_ itself or clears it.
  WebView* overlayFor(const std::string& url) {
    if (!title_) title_ = show<Start>(Start::createScene());
    WebView* overlay = WebView::create();
    overlay->load(url);
    title_->addChild(overlay, 120);
    return overlay;
  }
  // Skips the menu at z 31 and takes the first item of the first other menu. That menu must hold
  // an item, since front() has no answer for an empty list; without such a menu the result is
  // null.
  static engine::MenuItem* closeButton(WebView* overlay) {
    for (engine::Menu* menu : childrenOf<engine::Menu>(overlay))
      if (menu->localZOrder() != 31) return childrenOf<engine::MenuItem>(menu).front();
    return nullptr;
  }
  // Looks at the overlay's direct children only, so a label inside the engine page does not count
  // and a web address yields an empty text.
  static std::string notice(WebView* overlay) {
    const auto labels = childrenOf<engine::Label>(overlay);
    return labels.empty() ? std::string() : labels.front()->string();
  }

  Start* title_ = nullptr;
};

TEST_F(LinkOverlayTest, WebAddressesOfEitherSchemeBuildThePageOthersGoToTheHost) {
  launch(640, 960);
  // The third text has words before the scheme: it still builds a page, which keeps the whole text
  // as its address.
  for (const std::string url :
       {"http://example.invalid/a", "https://example.invalid/b", "see https://example.invalid/c"}) {
    WebView* overlay = overlayFor(url);
    const auto pages = childrenOf<engine::WebView>(overlay);
    ASSERT_EQ(pages.size(), 1u) << url;
    EXPECT_EQ(pages.front()->address(), url);
    EXPECT_EQ(notice(overlay), "") << url;
  }
  // Checked before the market address is loaded, so the single entry expected below can come from
  // that address alone.
  EXPECT_TRUE(host_.opened.empty());
  WebView* store = overlayFor("market://details?id=com.example.other");
  EXPECT_TRUE(childrenOf<engine::WebView>(store).empty());
  EXPECT_EQ(host_.opened, std::vector<std::string>{"market://details?id=com.example.other"});
}

TEST_F(LinkOverlayTest, StoreNoticeSaysInTheDevicesLanguageWhetherThePageOpened) {
  launch(640, 960);
  struct Case {
    const char* language;
    bool opens;
    const char* text;
  };
  for (const Case& c :
       {Case{"ja", true, "Playストアにジャンプしました"}, Case{"en", true, "Opened Play Store page."},
        Case{"ja", false, "Playストアのページを開けませんでした"},
        Case{"en", false, "Could not open the Play Store page."}}) {
    setLanguage(c.language);
    // Set before the overlay is built, because the notice is read straight afterwards with no
    // frame stepped in between.
    host_.opens = c.opens;
    EXPECT_EQ(notice(overlayFor("market://details?id=x")), c.text);
  }
}

// The page's own panel speaks the device's language too, also when the page cannot be shown.
TEST_F(LinkOverlayTest, PagePanelSaysInTheDevicesLanguageWhetherThePageOpened) {
  launch(640, 960);
  struct Case {
    const char* language;
    const char* url;
    const char* text;
  };
  for (const Case& c :
       {Case{"ja", "see https://example.invalid/c", "このページは表示できません。"},
        Case{"en", "see https://example.invalid/c", "This page cannot be shown."},
        Case{"ja", "https://example.invalid/d", "ブラウザで開きました：\nhttps://example.invalid/d"}}) {
    setLanguage(c.language);
    // This label belongs to the engine page, not to the overlay, so notice() would not find it.
    const auto pages = childrenOf<engine::WebView>(overlayFor(c.url));
    ASSERT_EQ(pages.size(), 1u);
    const auto labels = childrenOf<engine::Label>(pages.front());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front()->string(), c.text) << c.language;
  }
}

// Layouts by the visible rectangle: upright ones switch at a visible width of
// 300. Square and landscape windows show the game in an upright 3:4 area, so
// they take the upright layout of a 3:4 tablet.
TEST_F(LinkOverlayTest, PageLayoutFollowsTheVisibleRectangle) {
  struct Case {
    int width, height;
    bool landscape;
    float closeScale;  // relative to buttonScale k, or 1 unscaled
    bool pageEndsBelowButtons = false;
  };
  for (const Case& c : {Case{1000, 1000, false, 0.7f}, Case{1920, 1080, false, 0.7f},
                        Case{640, 960, false, 0.7f}, Case{1000, 1600, false, 0.7f, true},
                        Case{1080, 1920, false, 0.9f, true}, Case{1080, 2400, false, 0.9f, true}}) {
    launch(c.width, c.height);
    // The old title was built for the previous screen; clearing the pointer makes overlayFor build
    // one for this size.
    title_ = nullptr;
    const ScreenFit fit = ScreenFit::current();
    WebView* overlay = overlayFor("https://example.invalid/");
    const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(overlay->isLandscape(), c.landscape) << screen;
    engine::WebView* page = childrenOf<engine::WebView>(overlay).front();
    engine::MenuItem* close = closeButton(overlay);
    const float oX = fit.visibleOrigin.x, oY = fit.visibleOrigin.y;
    const float W = fit.visibleSize.width, H = fit.visibleSize.height;
    if (c.landscape) {
      EXPECT_EQ(page->contentSize(), (engine::Size{W, H - 25})) << screen;
      // The close button and the logo stand whole in the strip below the page, on screen.
      const engine::Sprite* logo = childrenOf<engine::Sprite>(overlay).front();
      for (const engine::Rect box : {close->boundingBox(), logo->boundingBox()}) {
        EXPECT_GE(box.minX(), oX) << screen;
        EXPECT_LE(box.maxX(), oX + W) << screen;
        EXPECT_GE(box.minY(), oY) << screen;
        EXPECT_LE(box.maxY(), page->boundingBox().minY()) << screen;
      }
      EXPECT_LT(close->boundingBox().maxX(), logo->boundingBox().minX()) << screen;
    } else {
      // The unscaled height. The page normally leaves a strip of h - 10 at the top: with H 480 and
      // h 40 it is 450 high.
      const float h = close->contentSize().height;
      // Where the buttons are taller than the strip the page leaves, it ends below them.
      const engine::Sprite* logo = childrenOf<engine::Sprite>(overlay).front();
      if (c.pageEndsBelowButtons) {
        EXPECT_LT(page->contentSize().height, H - h + 10) << screen;
      } else {
        EXPECT_NEAR(page->contentSize().height, H - h + 10, 1) << screen;
      }
      // Touching edges may part by a rounding step of the float sums.
      constexpr float kRounding = 1e-3f;
      EXPECT_GE(close->boundingBox().minY() + kRounding, page->boundingBox().maxY()) << screen;
      EXPECT_GE(logo->boundingBox().minY() + kRounding, page->boundingBox().maxY()) << screen;
      EXPECT_LE(logo->boundingBox().maxX(), oX + W) << screen;
      EXPECT_FLOAT_EQ(page->boundingBox().minY(), oY) << screen;
      // The button's scale is closeScale times k, so k is taken back out of it: a scale of 0.63
      // with closeScale 0.9 gives 0.7.
      const float k = close->scaleX() / c.closeScale;
      // With oY 0, H 480, h 40 and k 1, the narrow layout expects 480 - 20 - 3 = 457 and the wide
      // one 480 - 10 - 7 = 463.
      const float expectedY = c.closeScale == 0.7f ? oY + H - h * k / 2 - 3 * k : oY + H - h * k / 4 - 7 * k;
      EXPECT_NEAR(close->position().y, expectedY, 1e-3) << screen;
      EXPECT_FLOAT_EQ(close->position().x, oX + (c.closeScale == 0.7f ? 15 : 16)) << screen;
      // The close button stands in the strip above the page (at most a fraction of a point past the top).
      EXPECT_GT(close->boundingBox().maxY(), page->boundingBox().maxY()) << screen;
      EXPECT_LE(close->boundingBox().maxY(), oY + H + 0.5f) << screen;
    }
  }
}

TEST_F(LinkOverlayTest, ClosingEitherKindShowsTheBannerAndLeavesTheTitleAsItWas) {
  launch(640, 960);
  for (const bool page : {true, false}) {
    title_ = show<Start>(Start::createScene());
    const std::size_t shown = title_->children().size();
    // A new title reports its own banner, so the record is emptied to hold only what opening and
    // closing cause.
    host_.banner.clear();
    tap(page ? itemWithTag(title_, 0) : itemWithTag(title_, 2));
    const auto overlays = childrenOf<WebView>(title_);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(childrenOf<engine::WebView>(overlays.front()).size(), page ? 1u : 0u);
    tap(closeButton(overlays.front()));
    EXPECT_TRUE(childrenOf<WebView>(title_).empty());
    EXPECT_EQ(title_->children().size(), shown);
    // Opening the overlay hides the banner and closing it shows the banner again, once each and in
    // that order.
    EXPECT_EQ(host_.banner, (std::vector<bool>{false, true}));
  }
}

TEST_F(LinkOverlayTest, TheInformationIconOpensTheBuildsPageWithPercentEncodedValues) {
  launch(640, 960);
  title_ = show<Start>(Start::createScene());
  tap(itemWithTag(title_, 0));
  WebView* overlay = childrenOf<WebView>(title_).front();
  const std::string address = childrenOf<engine::WebView>(overlay).front()->address();
  // The slash becomes %2F, a space %20, and the Greek beta its two UTF-8 bytes, %CE%B2.
  EXPECT_NE(address.find("/app.html?app=com.example.game%2F1%20x&ver=1.0%20%CE%B2"), std::string::npos)
      << address;
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(address.rfind("https://", 0), 0u);
}

TEST_F(LinkOverlayTest, ThePageKeepsTapsFromTheTitle) {
  launch(640, 960);
  title_ = show<Start>(Start::createScene());
  overlayFor("https://example.invalid/");
  // The item lies under the overlay; if the tap got through, it could start a transition or store
  // a player.
  tap(itemWithTag(title_, 201));
  EXPECT_FALSE(director().isTransitioning());
  EXPECT_EQ(SaveData::loadInt(save_keys::player()), 0);
}

}  // namespace
