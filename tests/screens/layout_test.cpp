// What every title-side screen shows must fit the screen it is on: full-screen
// pictures cover the visible rectangle, buttons stand whole inside it, and the
// link panel leaves the title picture's seal in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screen_fit.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "screens/cover.h"
#include "screens/modal_layer.h"
#include "screens/setting.h"
#include "screens/start.h"
#include "screens/web_view.h"
#include "tests/screens/screen_fixture.h"

namespace {

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{640, 960}, {1080, 1920}, {1536, 2048}, {1000, 1000}, {1080, 2400}};

// Where the seal of "background.png" stands, as shares of the picture's width
// and height from its bottom-left corner (measured on the picture).
constexpr engine::Rect kSealInPicture{{267.0f / 320, 324.5f / 480}, {21.5f / 320, 27.5f / 480}};

class LayoutTest : public ScreenTest {
 protected:
  static engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
  }
  static engine::Rect visible() {
    const ScreenFit fit = ScreenFit::current();
    return {fit.visibleOrigin, fit.visibleSize};
  }
  // Within a hundredth of a point, so that rounding does not count as a gap.
  static bool covers(const engine::Rect& outer, const engine::Rect& inner) {
    constexpr float slack = 0.01f;
    return outer.minX() <= inner.minX() + slack && outer.minY() <= inner.minY() + slack &&
           outer.maxX() >= inner.maxX() - slack && outer.maxY() >= inner.maxY() - slack;
  }
  static std::string name(const Screen& screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
  }
  // The picture is the layer's first sprite at z 0; any others there continue its paper.
  template <class T>
  static std::vector<engine::Sprite*> pictures(T* layer) {
    std::vector<engine::Sprite*> found;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(layer))
      if (sprite->localZOrder() == 0) found.push_back(sprite);
    return found;
  }
  template <class T>
  static engine::Sprite* picture(T* layer) {
    const auto all = pictures(layer);
    return all.empty() ? nullptr : all.front();
  }
  // Every point of a grid across the visible rectangle lies under one of the pieces.
  static bool coveredBy(const std::vector<engine::Sprite*>& pieces, const engine::Rect& area) {
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        const engine::Vec2 point{area.minX() + area.size.width * (0.001f + 0.998f * i / kSteps),
                                 area.minY() + area.size.height * (0.001f + 0.998f * j / kSteps)};
        const bool under = std::any_of(pieces.begin(), pieces.end(), [&](const engine::Sprite* piece) {
          return worldBox(piece).contains(point);
        });
        if (!under) return false;
      }
    return true;
  }
  // The part of a picture between two pairs of shares of its size, as drawn.
  static engine::Rect part(const engine::Sprite* picture, engine::Vec2 from, engine::Vec2 to) {
    const engine::Rect box = worldBox(picture);
    return {{box.minX() + from.x * box.size.width, box.minY() + from.y * box.size.height},
            {(to.x - from.x) * box.size.width, (to.y - from.y) * box.size.height}};
  }
};

// On every screen the paper reaches each edge, and the drawing on it (the
// launch picture's circle, the title's name and seal) stays whole across.
TEST_F(LayoutTest, SplashTitleAndSettingsCoverTheVisibleRectangle) {
  for (const Screen& screen : kScreens) {
    launch(screen.width, screen.height);
    const auto splash = pictures(show<Cover>(Cover::createScene()));
    ASSERT_FALSE(splash.empty());
    EXPECT_TRUE(coveredBy(splash, visible())) << "splash " << name(screen);
    const engine::Rect circle =
        part(splash.front(), {75.0f / 640, 169.0f / 960}, {564.0f / 640, 804.0f / 960});
    EXPECT_TRUE(covers(visible(), circle)) << "splash " << name(screen);

    const auto title = pictures(show<Start>(Start::createScene()));
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(coveredBy(title, visible())) << "title " << name(screen);
    const engine::Rect drawing = part(title.front(), {45.0f / 320, 0.5f}, {kSealInPicture.maxX(), 0.5f});
    EXPECT_TRUE(covers(visible(), drawing)) << "title " << name(screen);

    const auto paper = pictures(show<Setting>(Setting::createScene()));
    ASSERT_FALSE(paper.empty());
    EXPECT_TRUE(coveredBy(paper, visible())) << "settings " << name(screen);
  }
}

// The mirrored copies that continue a picture's paper show paper only, never
// the drawing mirrored: on every screen, and on a landscape window too.
TEST_F(LayoutTest, MirroredPaperNeverRepeatsTheDrawing) {
  struct Margins {
    float side, topOrBottom;  // the plain paper around the drawing, as shares of the picture
  };
  constexpr Margins kSplash{75.0f / 640, 156.0f / 960}, kTitle{31.5f / 320, 87.0f / 480};
  auto check = [](const std::vector<engine::Sprite*>& pieces, Margins margins, const std::string& where) {
    const engine::Rect area = visible();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const engine::Rect copy = worldBox(pieces[i]);
      const float shownWidth = std::min(copy.maxX(), area.maxX()) - std::max(copy.minX(), area.minX());
      const float shownHeight = std::min(copy.maxY(), area.maxY()) - std::max(copy.minY(), area.minY());
      if (pieces[i]->isFlippedX()) {
        EXPECT_LE(shownWidth, margins.side * copy.size.width + 0.5f) << where;
      }
      if (pieces[i]->isFlippedY()) {
        EXPECT_LE(shownHeight, margins.topOrBottom * copy.size.height + 0.5f) << where;
      }
    }
  };
  std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
  screens.push_back({1920, 1080});
  for (const Screen& screen : screens) {
    launch(screen.width, screen.height);
    check(pictures(show<Cover>(Cover::createScene())), kSplash, "splash " + name(screen));
    check(pictures(show<Start>(Start::createScene())), kTitle, "title " + name(screen));
  }
}

TEST_F(LayoutTest, LinkPanelLeavesTheSealInSight) {
  // Landscape windows show the game in an upright 3:4 area, where the panel clears the seal as on a tablet.
  std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
  screens.insert(screens.end(), {{1920, 1080}, {1280, 800}});
  for (const Screen& screen : screens) {
    launch(screen.width, screen.height);
    Start* title = show<Start>(Start::createScene());
    engine::Sprite* background = picture(title);
    engine::Sprite* panel = nullptr;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(title))
      if (sprite->anchorPoint() == engine::Vec2{0.5f, 1}) panel = sprite;
    ASSERT_NE(panel, nullptr);
    const engine::Rect art = worldBox(background);
    const engine::Rect seal{
        {art.minX() + kSealInPicture.minX() * art.size.width,
         art.minY() + kSealInPicture.minY() * art.size.height},
        {kSealInPicture.size.width * art.size.width, kSealInPicture.size.height * art.size.height}};
    const engine::Rect box = worldBox(panel);
    const bool apart = box.minY() >= seal.maxY() || box.maxX() <= seal.minX() || box.minX() >= seal.maxX();
    EXPECT_TRUE(apart) << name(screen) << ": panel bottom " << box.minY() << ", seal top " << seal.maxY();
    EXPECT_GT(panel->scaleX(), 0.5f) << name(screen);
  }
}

TEST_F(LayoutTest, DialogStandsWholeInsideTheVisibleRectangle) {
  for (const Screen& screen : kScreens) {
    launch(screen.width, screen.height);
    show<Start>(Start::createScene());
    for (const char* language : {"ja", "en"}) {
      setLanguage(language);
      Setting* settings = show<Setting>(Setting::createScene());
      tap(itemWithTag(settings, 2));
      const auto dialogs = childrenOf<ModalLayer>(settings);
      ASSERT_EQ(dialogs.size(), 1u);
      const std::string where = name(screen) + " " + language;
      const engine::Sprite* window = childrenOf<engine::Sprite>(dialogs.front()).front();
      EXPECT_TRUE(covers(visible(), worldBox(window))) << where;
      int buttons = 0;
      for (engine::Node* menu : window->children())
        for (engine::Node* item : menu->children())
          if (dynamic_cast<engine::MenuItem*>(item)) {
            ++buttons;
            EXPECT_TRUE(covers(visible(), worldBox(item))) << where << " button tag " << item->tag();
          }
      EXPECT_EQ(buttons, 3) << where;
      const auto messages = childrenOf<engine::Label>(window);
      ASSERT_EQ(messages.size(), 1u);
      const engine::Rect message = worldBox(messages.front());
      EXPECT_TRUE(covers(worldBox(window), message)) << where;
      EXPECT_GE(message.minY(), worldBox(itemWithTag(window, 199)).maxY()) << where;
    }
  }
}

// The notice's text and close button stand inside its window, clear of its
// frame and of each other, squat (landscape) window or not, in either language.
TEST_F(LayoutTest, StoreNoticeStandsInsideItsWindow) {
  for (const Screen& screen : kScreens) {
    launch(screen.width, screen.height);
    for (const char* language : {"ja", "en"}) {
      setLanguage(language);
      Start* title = show<Start>(Start::createScene());
      tap(itemWithTag(title, 2));
      const auto overlays = childrenOf<WebView>(title);
      ASSERT_EQ(overlays.size(), 1u);
      const std::string where = name(screen) + " " + language;
      const engine::Rect window = worldBox(childrenOf<engine::Sprite>(overlays.front()).front());
      const auto menus = childrenOf<engine::Menu>(overlays.front());
      ASSERT_EQ(menus.size(), 1u);
      const engine::Rect close = worldBox(childrenOf<engine::MenuItem>(menus.front()).front());
      const engine::Rect text = worldBox(childrenOf<engine::Label>(overlays.front()).front());
      constexpr float kFrame = 8;
      EXPECT_GE(close.minY(), window.minY() + kFrame) << where;
      EXPECT_TRUE(covers(window, close)) << where;
      EXPECT_TRUE(covers(window, text)) << where;
      EXPECT_GE(text.minY(), close.maxY()) << where;
    }
  }
}

}  // namespace
