/*
 * Sets up the engine for widget tests with generated pictures, and lets a test touch the scene and
 * read back what was drawn. SetUp writes the pictures to a temporary directory and points the
 * engine's file lookup there. Touches and colour samples are both given in design points and go
 * through the same view transform, so a test can tap a spot and check its colour with the same
 * coordinates.
 */
#pragma once

#include <string>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine_widgets/test_support.h"

// The engine on a 640 × 960 screen (2 pixels per point), with generated
// pictures under "images": solid squares named by colour, 40 × 40 pixels
// (20 × 20 points), and a bordered 120 × 80 "panel.png".
class WidgetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    square("red.png", {230, 40, 40, 255}, 40, 40);
    square("green.png", {40, 170, 60, 255}, 40, 40);
    square("blue.png", {50, 80, 220, 255}, 40, 40);
    square("grey.png", {150, 150, 150, 255}, 40, 40);
    square("dot.png", {255, 255, 255, 255}, 8, 8);
    square("panel.png", {250, 220, 120, 255}, 120, 80);
    // Files is shared by the whole process, so search paths left by an earlier test are cleared
    // before this test's two are added.
    engine::Files::instance().setAssetRoot(assets_.path().string());
    engine::Files::instance().clearSearchPaths();
    engine::Files::instance().addSearchPath("images");
    engine::Files::instance().addSearchPath("data");
  }

  void square(const std::string& name, engine::Color4 colour, int width, int height) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The border is two pixels wide at half the colour, with alpha unchanged: panel.png has
        // 250, 220, 120 inside and 125, 110, 60 on its edge.
        const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
        std::uint8_t* p = image.at(x, y);
        p[0] = edge ? colour.r / 2 : colour.r, p[1] = edge ? colour.g / 2 : colour.g;
        p[2] = edge ? colour.b / 2 : colour.b, p[3] = colour.a;
      }
    const auto png = engine::encodePng(image);
    assets_.write("images/" + name, std::string(png.begin(), png.end()));
  }

  // Touches at design points.
  static engine::Vec2 pixel(engine::Vec2 design) { return director().view()->designToPixels().apply(design); }
  void down(engine::Vec2 at, int id = 1) { director().touchBegan(id, pixel(at)); }
  void move(engine::Vec2 at, int id = 1) { director().touchMoved(id, pixel(at)); }
  void up(engine::Vec2 at, int id = 1) { director().touchEnded(id, pixel(at)); }
  void tap(engine::Vec2 at) {
    down(at);
    up(at);
  }

  // Draws first, so the pixels show the scene as it is now and not as it was at the last frame.
  engine::Image screen() {
    director().drawScene();
    return director().renderer()->readPixels();
  }
  // The screen pixel at a design point.
  std::array<std::uint8_t, 4> colourAt(const engine::Image& image, engine::Vec2 design) {
    const engine::Vec2 p = pixel(design);
    // The cast drops the fraction, so a pixel position of 20.5 reads pixel 20. The design point
    // must lie on the screen.
    const std::uint8_t* c = image.at(static_cast<int>(p.x), static_cast<int>(p.y));
    return {c[0], c[1], c[2], c[3]};
  }

  testsupport::TempDir assets_{"widgets"};
};
