/*
 * Drives scroll views with simulated fingers and web views through a backend that records what it
 * is asked to open. Scroll tests mostly check the container's position: with 300 points of content
 * in a view 100 high, y runs from -200, the top of the content, to 0, the bottom. Results that
 * take time, such as coasting, springing back and load reports, are checked after drawing frames.
 */
#include <gtest/gtest.h>

#include "engine/sprite/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/web_view.h"
#include "tests/engine_widgets/widget_fixture.h"

namespace {

using engine::ScrollView;
using engine::Vec2;
using Event = engine::ScrollView::TouchEvent;

class ScrollViewTest : public WidgetTest {
 protected:
  // A vertical view of 100 × 100 points at (50, 100) over a container 300 high.
  void SetUp() override {
    WidgetTest::SetUp();
    layer_ = runLayer();
    view_ = ScrollView::create({100, 100});
    view_->setPosition(50, 100);
    view_->setInnerContainerSize({100, 300});
    // Without bounce, positions stop exactly at the ends. Inertia stays on, so a test that expects
    // an exact position after a drag has to turn it off first.
    view_->setBounceEnabled(false);
    view_->setScrollBarEnabled(false);
    view_->setTouchEventListener([this](ScrollView*, Event event) { events_.push_back(event); });
    layer_->addChild(view_);
    director().step();
  }

  // Moves a finger in equal steps with a frame after each one, so the view sees movement over
  // time; the last step lands on `to`. From y = 150 to 230 in five steps is 16 points a frame. One
  // step gives exactly one Moved event.
  void drag(Vec2 from, Vec2 to, int steps = 5) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
      move(from + (to - from) * (static_cast<float>(i) / steps));
      director().step();
    }
    up(to);
  }

  engine::Layer* layer_ = nullptr;
  ScrollView* view_ = nullptr;
  std::vector<Event> events_;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndClampsDragsWhenBounceIsOff) {
  view_->setInertiaEnabled(false);
  // 100 - 300 = -200: the view starts at the top of its content.
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, -200}));
  drag({100, 150}, {100, 230});  // finger up: content up, towards the bottom end
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, -120}));
  // Two more drags of 80 would reach 40 from -120; the position is held at 0.
  drag({100, 110}, {100, 190});
  drag({100, 110}, {100, 190});
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, 0})) << "stopped at the bottom end";
  // Two drags of 150 downwards would reach -300; the position is held at -200.
  drag({100, 190}, {100, 40});
  drag({100, 190}, {100, 40});  // past the top end, and out of the view
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, -200}));
  drag({60, 150}, {140, 150});
  EXPECT_EQ(view_->containerPosition().x, 0) << "a vertical view does not move sideways";
  view_->setContainerPosition({0, -50});
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, -50}));
  // A position set by code must stay put, with no leftover movement from the earlier drags.
  frames(10);
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, -50}));
}

TEST_F(ScrollViewTest, ReportsTouchesToTheLatestListenerOnlyAndIgnoresTouchesOutside) {
  std::vector<Event> second;
  drag({100, 150}, {100, 160}, 1);
  view_->setTouchEventListener([&](ScrollView*, Event event) { second.push_back(event); });
  drag({100, 150}, {100, 160}, 1);
  // The view covers (50, 100) to (150, 200), so this tap misses it and neither list may grow.
  tap({10, 10});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Moved, Event::Ended}));
  // The first list still has only its own drag, and the second has the same three events: setting
  // a listener replaces the old one.
  EXPECT_EQ(second, events_);
}

// The lift of the first touch was lost: the view must not stay dragging and
// refuse every later touch.
TEST_F(ScrollViewTest, ASecondDownOnAnOpenTouchCancelsTheFirst) {
  down({100, 150});
  down({100, 150});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Cancelled, Event::Began}));
  up({100, 150});
  EXPECT_FALSE(view_->isDragging());
  // Starts a fresh record, to show that a normal drag works after the cancelled touch.
  events_.clear();
  drag({100, 150}, {100, 160}, 1);
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Moved, Event::Ended}));
}

TEST_F(ScrollViewTest, AChildAddedToTheViewGoesIntoTheContainerAndScrolls) {
  view_->setInertiaEnabled(false);
  engine::Sprite* row = engine::Sprite::create("red.png");
  row->setPosition(50, 250);
  // Order 3 and tag 7 have to be passed on with the child, which is why it is then looked up by
  // tag in the container.
  view_->addChild(row, 3, 7);
  EXPECT_EQ(row->parent(), view_->container());
  EXPECT_EQ(view_->container()->childByTag(7), row);
  // Comparing world positions before and after shows that the child really moves with the content,
  // wherever it started.
  const Vec2 before = row->convertToWorldSpace({0, 0});
  drag({100, 150}, {100, 190});
  EXPECT_EQ(row->convertToWorldSpace({0, 0}) - before, (Vec2{0, 40}));
}

TEST_F(ScrollViewTest, BounceLetsTheContentPastAnEndAndSpringsBack) {
  view_->setBounceEnabled(true);
  view_->setInertiaEnabled(false);
  view_->setContainerPosition({0, 0});
  // Pulls 60 points beyond the bottom end; the content follows, but by less than the finger.
  drag({100, 110}, {100, 170});
  EXPECT_GT(view_->containerPosition().y, 0);
  EXPECT_LT(view_->containerPosition().y, 60) << "resisted past the end";
  frames(60);
  EXPECT_EQ(view_->containerPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, InertiaCoastsAfterAFlingAndStopsAtTheEndWithoutBounce) {
  // Two steps of 20 points leave the finger moving fast when it lifts, at about y = -160.
  drag({100, 120}, {100, 160}, 2);
  const float released = view_->containerPosition().y;
  frames(3);
  EXPECT_GT(view_->containerPosition().y, released) << "coasting";
  frames(300);
  EXPECT_EQ(view_->containerPosition().y, 0) << "the fling carries it to the end, where it stops";
  const float settled = view_->containerPosition().y;
  frames(5);
  EXPECT_EQ(view_->containerPosition().y, settled);

  view_->setContainerPosition({0, -200});
  view_->setInertiaEnabled(false);
  // The same fling with inertia off: the content has to stay where the finger left it.
  drag({100, 120}, {100, 160}, 2);
  const float stopped = view_->containerPosition().y;
  frames(5);
  EXPECT_EQ(view_->containerPosition().y, stopped);
}

TEST_F(ScrollViewTest, ClipsItsContentToTheView) {
  engine::Sprite* strip = engine::Sprite::create("red.png");
  strip->setScaleY(15);  // 300 points high: the whole container
  // The picture is 20 points wide, so this fills the view's 100.
  strip->setScaleX(5);
  strip->setAnchorPoint({0, 0});
  view_->container()->addChild(strip);
  const engine::Image image = screen();
  EXPECT_EQ(colourAt(image, {100, 150})[0], 230);
  // The strip reaches from -100 to 200 in the layer, so it lies under this point and only clipping
  // keeps it from showing.
  EXPECT_EQ(colourAt(image, {100, 95})[0], 0) << "below the view";
  EXPECT_EQ(colourAt(image, {100, 205})[0], 0) << "above the view";
}

TEST_F(ScrollViewTest, AButtonUnderTheClippedPartDoesNotFire) {
  std::vector<engine::Button::TouchEvent> pressed;
  engine::Button* button = engine::Button::create("red.png");
  button->setScale(2);               // 40 × 40 points
  button->setPosition(50, 300 - 5);  // container coordinates: straddles the view's top edge
  button->setSwallowTouches(false);
  button->addTouchEventListener([&](engine::Button*, engine::Button::TouchEvent e) { pressed.push_back(e); });
  view_->container()->addChild(button);
  // The container stands at y = −200: the button's centre is at 95 + 100 = 195 in the layer.
  tap({100, 210});
  EXPECT_TRUE(pressed.empty()) << "the part above the view is not there to touch";
  // The button spans 175 to 215 and the view ends at 200: 210 was on the button but clipped away,
  // while 190 is on the part that shows.
  tap({100, 190});
  EXPECT_EQ(pressed, (std::vector<engine::Button::TouchEvent>{engine::Button::TouchEvent::Began,
                                                              engine::Button::TouchEvent::Ended}));
}

TEST_F(ScrollViewTest, AHorizontalViewHandedItsContainerScrollsSideways) {
  // The view takes its inner size from this node, so no inner size is set on the view.
  engine::Node* strip = engine::Node::create();
  strip->setContentSize({400, 50});
  ScrollView* across = ScrollView::create({100, 50}, strip);
  across->setDirection(ScrollView::Direction::Horizontal);
  across->setBounceEnabled(false);
  across->setInertiaEnabled(false);
  across->setPosition(50, 300);
  layer_->addChild(across);
  EXPECT_EQ(across->container(), strip);
  EXPECT_EQ(across->containerPosition(), (Vec2{0, 0}));
  // Moves 80 to the left and 10 up; only the sideways part may count.
  drag({140, 320}, {60, 330});
  EXPECT_EQ(across->containerPosition(), (Vec2{-80, 0}));
  // 100 - 400 = -300, the right-hand end of the strip.
  EXPECT_EQ(across->minimumPosition(), (Vec2{-300, 0}));
}

class WebViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    layer_ = runLayer();
    backend_ = std::make_shared<engine::RecordingWebBackend>();
    // The test keeps its own reference to the backend, so it can ask later what was opened and
    // make it fail.
    engine::WebView::setBackend(backend_);
    web_ = engine::WebView::create();
    web_->setContentSize({300, 400});
    web_->setPosition(160, 240);
    web_->setOnDidFinishLoading([this](engine::WebView*, const std::string& a) { finished_.push_back(a); });
    web_->setOnDidFailLoading([this](engine::WebView*, const std::string& a) { failed_.push_back(a); });
    layer_->addChild(web_);
  }

  engine::Layer* layer_ = nullptr;
  std::shared_ptr<engine::RecordingWebBackend> backend_;
  engine::WebView* web_ = nullptr;
  std::vector<std::string> finished_, failed_;
};

TEST_F(WebViewTest, OpensWebAddressesAndReportsInALaterFrame) {
  web_->loadURL("https://example.org/app.html?app=a&ver=1");
  EXPECT_TRUE(finished_.empty()) << "reported later, as a loading page would";
  frames(1);
  EXPECT_EQ(finished_, (std::vector<std::string>{"https://example.org/app.html?app=a&ver=1"}));
  // The address has to reach the backend unchanged, query included.
  EXPECT_EQ(backend_->opened(), finished_);
}

TEST_F(WebViewTest, RefusedAndUnopenableAddressesAreNotLoaded) {
  // Lets through only addresses containing "ok". The one refused here is neither opened nor
  // reported as a failure.
  web_->setOnShouldStartLoading(
      [](engine::WebView*, const std::string& a) { return a.find("ok") != std::string::npos; });
  web_->loadURL("https://example.org/blocked");
  frames(1);
  EXPECT_TRUE(backend_->opened().empty());
  EXPECT_TRUE(finished_.empty() && failed_.empty());

  testsupport::LogCapture log;
  // All four contain "ok" and so pass the callback; they have to fail on their form: a foreign
  // scheme, a leading dash, a line feed and a file address. Each gives one failure report and one
  // log line.
  for (const char* address : {"market://details?id=ok", "-https://ok", "https://ok\n--x", "file:///etc/ok"})
    web_->loadURL(address);
  frames(1);
  EXPECT_TRUE(backend_->opened().empty());
  EXPECT_EQ(failed_.size(), 4u);
  EXPECT_EQ(log.lines.size(), 4u);

  // Now the address is a good one and the backend itself fails, which adds a fifth report to the
  // four before.
  backend_->setFailure("no browser");
  web_->loadURL("http://ok.example");
  frames(1);
  EXPECT_EQ(failed_.size(), 5u);
  EXPECT_TRUE(finished_.empty());
}

}  // namespace
