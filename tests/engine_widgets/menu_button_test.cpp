/*
 * Drives menus and buttons with simulated touches and checks which callbacks run, which picture is
 * on screen and which touches pass through. Each fixture puts a counting listener on the layer and
 * the widgets above it, so a count of zero means the widget swallowed the touch. Callbacks append
 * to vectors in the fixture, and the tests compare these with the expected order. Pictures are
 * told apart by one colour channel of a screen pixel. A frame is stepped after the widgets are
 * added, before any touch is sent.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "tests/engine_widgets/widget_fixture.h"

namespace {

using engine::Button;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::Vec2;
using Event = engine::Button::TouchEvent;

// A listener under everything, to see which touches get through.
struct Floor {
  // The callback keeps a pointer to this object, so a Floor must stay at one address; the fixtures
  // hold it through a unique_ptr.
  explicit Floor(engine::Node* node) {
    listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch&) {
      ++began;
      // Claims whatever arrives; what matters to the tests is the count, which goes up once per
      // touch that gets this far.
      return true;
    };
    engine::Director::instance().events().addTouchListener(listener.get(), node);
  }
  engine::Ptr<engine::TouchListener> listener;
  int began = 0;
};

class MenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    layer_ = runLayer();
    floor_ = std::make_unique<Floor>(layer_);
    // Items are recorded by tag, so a test sees both which item fired and whether the right one
    // was passed in.
    auto record = [this](MenuItem* item) { fired_.push_back(item->tag()); };
    left_ = MenuItemImage::create("red.png", "green.png", record);
    left_->setPosition(100, 200);  // covers 90..110 × 190..210
    left_->setTag(201);
    right_ = MenuItemImage::create("blue.png", "blue.png", record);
    right_->setPosition(250, 300);
    right_->setTag(70);
    menu_ = Menu::create({left_, right_});
    // With the menu at the origin, item positions are layer positions, and the touch points in the
    // tests can use them directly.
    menu_->setPosition(0, 0);
    layer_->addChild(menu_, 1);
    director().step();
  }

  engine::Layer* layer_ = nullptr;
  std::unique_ptr<Floor> floor_;
  Menu* menu_ = nullptr;
  MenuItemImage* left_ = nullptr;
  MenuItemImage* right_ = nullptr;
  std::vector<int> fired_;
};

TEST_F(MenuTest, FiresTheItemReleasedOverWithTheItemAsArgument) {
  // Five points off the centre in both directions, yet inside 90..110 by 190..210.
  tap({105, 195});
  tap({250, 300});
  EXPECT_EQ(fired_, (std::vector<int>{201, 70}));
  EXPECT_EQ(floor_->began, 0) << "touches on items are swallowed";
}

TEST_F(MenuTest, ShowsSelectedWhileOverAndFiresNothingWhenReleasedElsewhere) {
  down({100, 200});
  EXPECT_TRUE(left_->isSelected());
  EXPECT_EQ(colourAt(screen(), {100, 200})[1], 170) << "the selected picture shows";
  // x = 130 is past the item's right edge at 110, so the selection goes; coming back restores it
  // because the same touch still belongs to this item.
  move({130, 200});
  EXPECT_FALSE(left_->isSelected());
  move({101, 201});
  EXPECT_TRUE(left_->isSelected());
  move({250, 300});  // over another item: that one does not take over
  EXPECT_FALSE(right_->isSelected());
  up({250, 300});
  EXPECT_TRUE(fired_.empty());
  EXPECT_FALSE(left_->isSelected());
  // The normal picture is back: its red channel is 230.
  EXPECT_EQ(colourAt(screen(), {100, 200})[0], 230);
}

TEST_F(MenuTest, LetsThroughTouchesBesideItemsAndOnHiddenOrDisabledOnes) {
  tap({10, 10});
  left_->setEnabled(false);
  tap({100, 200});
  right_->setVisible(false);
  tap({250, 300});
  EXPECT_TRUE(fired_.empty());
  // One touch each for the empty spot, the disabled item and the hidden item.
  EXPECT_EQ(floor_->began, 3);
}

TEST_F(MenuTest, AnItemWithoutPicturesTakesTapsOverTheSizeItIsGiven) {
  MenuItemImage* blocker = MenuItemImage::create("", "", [this](MenuItem*) { fired_.push_back(-1); });
  // With no picture there is no size to take over, so the touch area comes from this call; it has
  // to reach the tap at (20, 460).
  blocker->setContentSize({320, 480});
  blocker->setPosition(160, 240);
  Menu* cover = Menu::create({blocker});
  // Order 0 puts it below the fixture's menu, which has order 1 and so is asked first.
  layer_->addChild(cover, 0);
  const engine::Image before = screen();
  tap({20, 460});
  EXPECT_EQ(fired_, (std::vector<int>{-1}));
  EXPECT_EQ(floor_->began, 0);
  EXPECT_EQ(colourAt(before, {20, 460}), colourAt(screen(), {20, 460})) << "it draws nothing";
  tap({100, 200});  // the menu above it still gets its own item
  EXPECT_EQ(fired_, (std::vector<int>{-1, 201}));
}

class ButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    layer_ = runLayer();
    floor_ = std::make_unique<Floor>(layer_);
  }

  // Builds a button of type T, with its three pictures, on the layer. Sender and event are
  // appended together, so equal indexes in the two vectors describe the same call.
  template <class T = Button>
  T* place(Vec2 at) {
    T* button = engine::create<T>();
    button->loadTextures("red.png", "green.png", "grey.png");
    button->setPosition(at);
    button->addTouchEventListener([this](Button* sender, Event event) {
      senders_.push_back(sender);
      events_.push_back(event);
    });
    layer_->addChild(button);
    director().step();
    return button;
  }

  engine::Layer* layer_ = nullptr;
  std::unique_ptr<Floor> floor_;
  std::vector<Button*> senders_;
  std::vector<Event> events_;
};

TEST_F(ButtonTest, ReportsBeganMovedEndedWithItselfAsSender) {
  Button* button = place({160, 240});
  down({160, 240});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(colourAt(screen(), {160, 240})[1], 170) << "pressed picture";
  move({165, 245});
  up({165, 245});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Moved, Event::Ended}));
  EXPECT_EQ(senders_, (std::vector<Button*>(3, button)));
  EXPECT_EQ(floor_->began, 0);
}

TEST_F(ButtonTest, ReleaseAwayIsCancelledAndDisabledButtonsShowTheirPictureAndIgnoreTouches) {
  Button* button = place({160, 240});
  down({160, 240});
  // 40 points from the centre is outside the button. The move is still reported, but the highlight
  // goes and the release becomes Cancelled.
  move({200, 240});
  EXPECT_FALSE(button->isHighlighted());
  up({200, 240});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Moved, Event::Cancelled}));

  events_.clear();
  button->setEnabled(false);
  EXPECT_EQ(colourAt(screen(), {160, 240})[0], 150) << "disabled picture";
  tap({160, 240});
  EXPECT_TRUE(events_.empty());
  // The earlier press was swallowed, so this one count comes from the tap on the disabled button.
  EXPECT_EQ(floor_->began, 1);
}

TEST_F(ButtonTest, SwallowingCanBeTurnedOff) {
  Button* button = place({160, 240});
  tap({160, 240});
  EXPECT_EQ(floor_->began, 0);
  button->setSwallowTouches(false);
  tap({160, 240});
  EXPECT_EQ(floor_->began, 1);
  // Two taps of Began and Ended each; the button still reports when it no longer swallows.
  EXPECT_EQ(events_.size(), 4u);
}

// Replaces both handlers the way a list of buttons that scrolls does: only
// touches in its upper half press it, and a release far from the start is a
// drag, not a tap.
class PickyButton : public Button {
 public:
  bool onTouchBegan(const engine::Touch& touch) override {
    // Measured from the button's lower edge. The picture is 20 points high, so for a button at y =
    // 240 a touch at 236 gives 6 and is not pressed, while 245 gives 15 and is.
    if (convertToNodeSpace(touch.location).y >= contentSize().height / 2) return Button::onTouchBegan(touch);
    return true;  // claimed, never pressed
  }
  void onTouchEnded(const engine::Touch& touch) override {
    // Compares the release with the start and ignores the path between. At 30 points or more the
    // standard handler is not called, so neither Ended nor Cancelled is reported.
    if (touch.location.distance(touch.startLocation) < 30) Button::onTouchEnded(touch);
  }
};

TEST_F(ButtonTest, ASubclassReplacesHandlersAndCallsTheStandardOnes) {
  place<PickyButton>({160, 240});
  tap({160, 236});  // lower half: claimed silently
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(floor_->began, 0);

  down({160, 245});
  move({160, 249});
  up({160, 249});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Moved, Event::Ended}));

  events_.clear();
  down({160, 245});
  move({160, 300});
  move({160, 248});
  // The finger went 55 points away, but the release is 3 points from the start.
  up({160, 248});  // wandered off and back: still a tap
  EXPECT_EQ(events_.back(), Event::Ended);

  events_.clear();
  down({160, 245});
  up({160 + 40, 245});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began})) << "a drag of 30 points or more reports no end";
}

TEST_F(ButtonTest, APressBelongsToTheFingerThatMadeIt) {
  Button* plain = place({100, 240});
  place<PickyButton>({220, 240});
  // The second point is in the upper half of the picky button, so finger 1 really presses it.
  for (Vec2 at : {Vec2{100, 240}, Vec2{220, 245}}) {
    events_.clear();
    down(at, 1);
    down(at, 2);               // a second finger on the same button
    // Nine points lower is y = 231 on the plain button, just inside its edge at 230, and y = 236
    // on the picky one, in its lower half.
    down(at - Vec2{0, 9}, 3);  // and one the picky button claims without pressing
    up(at, 2);
    up(at, 3);
    EXPECT_EQ(events_, (std::vector<Event>{Event::Began})) << "other fingers end nothing at " << at.x;
    // The first finger still owns the press after the others have lifted, so its release is the
    // one that ends it.
    up(at, 1);
    EXPECT_EQ(events_.back(), Event::Ended);
  }
  EXPECT_FALSE(plain->isHighlighted());
}

}  // namespace
