/*
 * Opens the yes/no dialog over a screen that counts every touch reaching it, and checks what its
 * buttons report, what it keeps from the screen beneath, and how its pictures and message are laid
 * out. The fixture builds that screen once per test; openDialog then lays a dialog on it, which
 * counts as open for as long as it is the screen's child. A separate test at the end needs no
 * screen and asks the font library for a glyph for each character of the messages.
 */
#include "screens/modal_layer.h"

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/image_cache.h"
#include "engine/text/font_library.h"
#include "engine/text/label.h"
#include "engine/text/utf8.h"
#include "tests/screens/screen_fixture.h"

namespace {

// The fixture's dialogs share one delegate, so the count adds up across them until a test sets it
// back to zero.
struct CountingDelegate : ModalLayerDelegate {
  void result() override { ++results; }
  int results = 0;
};

// A dialog over a screen whose every touch would be counted.
class DialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    launch(640, 960);
    SaveData::saveFloat(save_keys::screenScale(), 1);
    engine::Scene* scene = engine::Scene::create();
    screen_ = engine::Layer::create();
    scene->addChild(screen_);
    // The item's area is set by hand to the whole design size around its middle, so a tap the
    // dialog lets through anywhere is counted.
    engine::MenuItemImage* everywhere =
        engine::MenuItemImage::create("", "", [this](engine::MenuItem*) { ++touchesBeneath_; });
    everywhere->setContentSize(director().designSize());
    everywhere->setPosition(160, 240);
    screen_->addChild(engine::Menu::create({everywhere}), 1);
    show<engine::Layer>(scene);
  }

  // Order 1000 lays the dialog over the counting menu at 1. The delegate and the parent are both
  // set before open is called.
  ModalLayer* openDialog(const std::string& message = "Do you want to delete player1 records?") {
    ModalLayer* dialog = ModalLayer::create();
    dialog->setDelegate(&delegate_);
    screen_->addChild(dialog, 1000);
    dialog->open(message);
    return dialog;
  }
  bool dialogOpen() const { return !childrenOf<ModalLayer>(screen_).empty(); }
  // The window is told from the dialog's other sprites by having children of its own; null if none
  // has.
  static engine::Sprite* window(ModalLayer* dialog) {
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(dialog))
      if (!sprite->children().empty()) return sprite;
    return nullptr;
  }
  // The close button is the first item of the window's untagged menu, whereas yes and no are found
  // by their own tags, 199 and 200.
  static engine::MenuItem* closeButton(ModalLayer* dialog) {
    for (engine::Menu* menu : childrenOf<engine::Menu>(window(dialog)))
      if (menu->tag() == engine::Node::kNoTag) return childrenOf<engine::MenuItem>(menu).front();
    return nullptr;
  }

  engine::Layer* screen_ = nullptr;
  CountingDelegate delegate_;
  int touchesBeneath_ = 0;
};

TEST_F(DialogTest, YesReportsOnceAndClosesNoAndCloseOnlyClose) {
  struct Case {
    const char* button;
    int results;
  };
  for (const Case& c : {Case{"yes", 1}, Case{"no", 0}, Case{"close", 0}}) {
    delegate_.results = 0;
    ModalLayer* dialog = openDialog();
    const std::string button = c.button;
    engine::MenuItem* item = button == "yes"  ? itemWithTag(dialog, 199)
                             : button == "no" ? itemWithTag(dialog, 200)
                                              : closeButton(dialog);
    ASSERT_NE(item, nullptr) << button;
    tap(item);
    EXPECT_EQ(delegate_.results, c.results) << button;
    EXPECT_FALSE(dialogOpen()) << button;
    tap(item);  // where the button was: the dialog is gone and the screen takes it
    EXPECT_EQ(delegate_.results, c.results) << button;
  }
  // One from the second tap of each of the three rounds; a first tap that also went through to the
  // screen would raise the count.
  EXPECT_EQ(touchesBeneath_, 3);
}

TEST_F(DialogTest, TapsOutsideTheButtonsReachNothingBeneath) {
  ModalLayer* dialog = openDialog();
  const engine::Rect box = window(dialog)->boundingBox();
  // Positions are in design units with y pointing up, so maxY - 30 lies 30 below the window's top
  // edge.
  for (engine::Vec2 at : {engine::Vec2{box.minX() + 10, box.minY() + box.size.height / 2},  // on the window
                          engine::Vec2{160, box.maxY() - 30},                               // on the message
                          engine::Vec2{5, 5}, engine::Vec2{315, 475}}) {                    // on the backdrop
    tapAt(at);
    // After the plain tap, a press that slides 40 units before it lifts; the one from (315, 475)
    // ends beyond the right edge.
    director().touchBegan(1, pixelOf(at));
    director().touchMoved(1, pixelOf({at.x + 40, at.y}));
    director().touchEnded(1, pixelOf({at.x + 40, at.y}));
  }
  EXPECT_EQ(touchesBeneath_, 0);
  EXPECT_EQ(delegate_.results, 0);
  EXPECT_TRUE(dialogOpen());
}

TEST_F(DialogTest, ButtonPicturesFollowTheLanguageAtOpenAndLongMessagesWrap) {
  for (const char* code : {"ja", "en"}) {
    setLanguage(code);
    ModalLayer* dialog = openDialog(code == std::string("ja") ? "プレイヤー2の記録を消しますか？"
                                                              : "Do you want to delete player2 records?");
    const std::string language = code;
    for (int tag : {199, 200}) {
      engine::MenuItem* item = itemWithTag(dialog, tag);
      const auto pictures = childrenOf<engine::Sprite>(item);
      ASSERT_FALSE(pictures.empty());
      // Tag 199 in Japanese gives util/btn_yes_ja.png. The comparison below relies on the cache
      // handing out the same texture for the same name.
      const std::string expected =
          std::string("util/btn_") + (tag == 199 ? "yes_" : "no_") + language + ".png";
      EXPECT_EQ(pictures.front()->texture(), engine::ImageCache::instance().load(expected)) << language;
    }
    const auto labels = childrenOf<engine::Label>(window(dialog));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_GT(labels.front()->rendered().lines.size(), 1u) << language;
    // The message stands clear above the buttons.
    EXPECT_GT(labels.front()->boundingBox().minY(), itemWithTag(dialog, 199)->boundingBox().maxY())
        << language;
    // At most three quarters of the window's width, with half a unit allowed for rounding.
    EXPECT_LE(labels.front()->boundingBox().size.width, 0.75f * window(dialog)->contentSize().width + 0.5f);
    // Closes this round's dialog, so the next language opens its own over a clear screen.
    dialog->menuCloseCallback(nullptr);
  }
}

}  // namespace

namespace {

// The dialog's and the store notice's texts are set in the system font
// "Droid Sans": each character, digits and Latin letters among the kana,
// finds an installed face that has it.
TEST(SystemFontTest, EveryCharacterOfTheMessagesHasAGlyph) {
  engine::FontLibrary& fonts = engine::FontLibrary::instance();
  for (const char* message :
       {"プレイヤー2の記録を消しますか？", "Do you want to delete player1 records?",
        "Playストアにジャンプしました", "Opened Play Store page.", "Playストアのページを開けませんでした",
        "Could not open the Play Store page."}) {
    // Decoded to code points so that faces[i] belongs to text[i]; in UTF-8 a single kana takes
    // three bytes.
    const std::u32string text = engine::decodeUtf8(message);
    const auto faces = fonts.facesFor(text, fonts.family("Droid Sans"), "Droid Sans");
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Has to end the test on a null face, because the next check calls through the pointer.
      ASSERT_NE(faces[i], nullptr) << message;
      EXPECT_TRUE(faces[i]->hasGlyph(text[i])) << message << ": code point " << static_cast<int>(text[i]);
    }
  }
}

}  // namespace
