/*
 * Builds a single scene holding labels, a menu, buttons, a scroll view, a web view, a render
 * target and particles, runs it for a fixed number of frames and compares the whole screen with a
 * stored picture. Positions are design points measured from the lower-left corner. Since
 * everything shares one picture, a change to a position, a colour, the font or the frame count
 * calls for a new reference.
 */
#include <gtest/gtest.h>

#include "engine/fx/particle_emitter.h"
#include "engine/sprite/render_target.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/web_view.h"
#include "tests/engine_widgets/widget_fixture.h"
#include "tests/support/reference_image.h"

namespace {

using engine::Vec2;

// The build has to define the macro as a string literal; it makes the path independent of the
// directory the tests run in.
const std::string kReferences = std::string(TENARAI_SOURCE_DIR) + "/tests/engine_widgets/reference/";
// An absolute path: the labels match the reference only where this font is installed.
const char* const kFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class WidgetScreenshotTest : public WidgetTest {
 protected:
  // Adds small grey text with its lower-left corner at `at`. Order 5 keeps it above the widgets,
  // which are added with the default order.
  static engine::Label* caption(engine::Node* parent, const std::string& text, Vec2 at) {
    engine::Label* label = engine::Label::createWithFontFile(text, kFontFile, 9);
    label->setColor({90, 90, 90});
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
  }
};

TEST_F(WidgetScreenshotTest, OneSceneShowsEveryWidget) {
  // Has to be written before the emitter is created from this name near the end of the test.
  assets_.write(
      "data/sparks.plist",
      "<plist><dict><key>texture</key><string>dot.png</string>"
      "<key>particleCount</key><integer>60</integer><key>life</key><real>1.5</real>"
      "<key>lifeVariance</key><real>0.5</real><key>angleVariance</key><real>180</real>"
      "<key>speed</key><real>40</real><key>speedVariance</key><real>15</real>"
      "<key>gravityY</key><real>-20</real><key>startSize</key><real>6</real>"
      "<key>endSize</key><real>2</real>"
      "<key>startColor</key><array><real>1</real><real>0.6</real><real>0.1</real><real>1</real></array>"
      "<key>endColor</key><array><real>1</real><real>0.2</real><real>0.4</real><real>0.2</real></array>"
      "<key>blending</key><string>alpha</string></dict></plist>");
  // Set before the web view is given its address, so that the load goes to the recorder and not to
  // a real browser.
  engine::WebView::setBackend(std::make_shared<engine::RecordingWebBackend>());
  engine::Layer* layer = runLayer();
  // Order -10 puts the backdrop behind everything, including the scroll view's frame at -1.
  layer->addChild(engine::ColorLayer::create({240, 236, 226, 255}), -10);

  // Labels: a font file with a fixed box, and a system font that wraps Japanese.
  engine::Label* title = engine::Label::createWithFontFile(
      "Label 手習い (font file)", kFontFile, 16, {300, 24}, engine::HAlign::Center, engine::VAlign::Center);
  title->setColor({30, 30, 30});
  title->setPosition(160, 458);
  layer->addChild(title);
  engine::Label* wrapped =
      engine::Label::createWithSystemFont("記録をすべて消去します。よろしいですか？", "Droid Sans", 13);
  wrapped->setLineWidth(130);
  wrapped->setAlignment(engine::HAlign::Center, engine::VAlign::Center);
  wrapped->setColor({160, 30, 30});
  wrapped->setPosition(85, 410);
  layer->addChild(wrapped);
  engine::Label* latin = engine::Label::createWithSystemFont(
      "Opened Play Store page. A Latin line wraps at spaces.", "Droid Sans", 11);
  latin->setLineWidth(130);
  latin->setAlignment(engine::HAlign::Right, engine::VAlign::Center);
  latin->setColor({30, 60, 140});
  latin->setPosition(235, 410);
  layer->addChild(latin);

  // A menu of two image items, the first held selected, and a text item.
  auto* plain = engine::MenuItemImage::create("red.png", "green.png");
  plain->setPosition(40, 350);
  auto* held = engine::MenuItemImage::create("red.png", "green.png");
  held->setPosition(70, 350);
  // Shows the selected picture without a touch, so the only finger in the scene is the one on the
  // middle button.
  held->setSelected(true);
  engine::Label* itemText = engine::Label::createWithSystemFont("Text item", "Droid Sans", 12);
  itemText->setColor({20, 20, 20});
  auto* text = engine::MenuItemLabel::create(itemText);
  text->setPosition(125, 350);
  layer->addChild(engine::Menu::create({plain, held, text}));
  caption(layer, "Menu: normal, selected, text", {25, 320});

  // Buttons: normal, pressed (a finger is on it), disabled.
  const char* states[] = {"normal", "pressed", "disabled"};
  // Centres fall at x = 205, 245 and 285, in the order of `states`. Only the disabled look is set
  // here; the pressed one comes from the touch at (245, 350) just before the comparison.
  for (int i = 0; i < 3; ++i) {
    engine::Button* button = engine::Button::create("blue.png", "green.png", "grey.png");
    button->setScale(1.5f);
    button->setPosition(205 + 40 * i, 350);
    if (i == 2) button->setEnabled(false);
    layer->addChild(button);
    caption(layer, states[i], {192.0f + 40 * i, 320});
  }

  // A vertical scroll view with its scroll bar, part way down a grid of squares.
  engine::ScrollView* scroll = engine::ScrollView::create({130, 120});
  scroll->setPosition(20, 190);
  scroll->setInnerContainerSize({130, 300});
  const char* colours[] = {"red.png", "green.png", "blue.png", "grey.png"};
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 4; ++column) {
      // The colour index moves on by one with each row, giving diagonal stripes in which a wrong
      // scroll offset is easy to see. Ten rows of 30 points fill the inner height of 300.
      engine::Sprite* cell = engine::Sprite::create(colours[(row + column) % 4]);
      cell->setPosition(20 + 30 * column, 15 + 30 * row);
      scroll->container()->addChild(cell);
    }
  // The container's y runs from 120 - 300 = -180 at the top of the content to 0 at the bottom, so
  // -95 is about half way.
  scroll->setContainerPosition({0, -95});
  layer->addChild(scroll);
  // Four points larger than the view and moved out by two, which leaves a border of two points on
  // each side.
  engine::ColorLayer* frame = engine::ColorLayer::create({0, 0, 0, 40}, {134, 124});
  frame->setPosition(18, 188);
  layer->addChild(frame, -1);
  caption(layer, "Scroll view (clipped, scroll bar)", {20, 175});

  // A web view panel.
  engine::WebView* web = engine::WebView::create();
  web->setContentSize({140, 120});
  web->setPosition(240, 250);
  web->loadURL("https://example.org/app.html?app=x&ver=1");
  layer->addChild(web);
  caption(layer, "Web view", {170, 175});

  // A render target with brush strokes, and particles.
  engine::RenderTarget* ink = engine::RenderTarget::create({130, 110});
  ink->setPosition(85, 80);
  ink->clear({255, 255, 255, 255});
  // One sprite makes all the stamps. It is moved between calls, so each `drawNode` has to use the
  // position of that moment.
  engine::Sprite* brush = engine::Sprite::create("dot.png");
  brush->setColor({20, 20, 20});
  brush->setScale(1.5f);
  ink->begin();
  for (int i = 0; i < 100; ++i) {
    // Runs from (15, 20) to about (114, 89).
    brush->setPosition(15 + i, 20 + 0.7f * i);  // a rising stroke
    ink->drawNode(brush);
    // The factors make 0.04 · (i - 50)²: the arch peaks at (70, 85) for i = 50 and starts at y =
    // -15, below the target's edge, so its feet are cut off.
    brush->setPosition(20 + i, 85 - 0.004f * (i - 50) * (i - 50) * 10);  // an arch
    ink->drawNode(brush);
  }
  ink->end();
  layer->addChild(ink);
  caption(layer, "Render target", {20, 12});
  engine::ParticleEmitter* sparks = engine::ParticleEmitter::create("sparks.plist");
  sparks->setPosition(240, 80);
  layer->addChild(sparks);
  caption(layer, "Particles", {170, 12});

  // Gives the particles time to spread. The count is part of the picture.
  frames(45);
  // The finger stays down during the comparison and is lifted only afterwards, or the button would
  // look normal.
  down({245, 350});  // presses the middle button
  expectMatchesReference(screen(), kReferences + "widgets.png");
  up({245, 350});
}

}  // namespace
