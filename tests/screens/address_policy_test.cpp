// An address means the same to every place that opens one: the desktop host,
// the page widget (alone, and opening through the host as in a window) and
// the title's link overlay.
#include "engine/host/address_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/desktop_host.h"
#include "engine/ui/web_view.h"
#include "screens/link_address.h"
#include "screens/start.h"
#include "screens/web_view.h"
#include "tests/screens/screen_fixture.h"

namespace {

using engine::AddressKind;

struct Case {
  std::string address;
  AddressKind kind;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"https://example.invalid/app.html?app=a&ver=1", AddressKind::WebPage},
      {"http://example.invalid", AddressKind::WebPage},
      {"HTTPS://example.invalid/upper", AddressKind::WebPage},
      {"Http://example.invalid/mixed", AddressKind::WebPage},
      {"market://details?id=com.example.other", AddressKind::StorePage},
      {"MARKET://details?id=com.example.other", AddressKind::StorePage},
      {"market://details?id=x&referrer=https://example.invalid", AddressKind::StorePage},
      {"https:///etc/passwd", AddressKind::Refused},
      {"http:/bin/sh", AddressKind::Refused},
      {"https://", AddressKind::Refused},
      {"see https://example.invalid/c", AddressKind::Refused},
      {"-https://example.invalid", AddressKind::Refused},
      {"https://example.invalid/\nsecond", AddressKind::Refused},
      {std::string("https://a\0b", 11), AddressKind::Refused},
      {"market://x\x7f", AddressKind::Refused},
      {"file:///etc/passwd", AddressKind::Refused},
      {"javascript:alert(1)", AddressKind::Refused},
      {"httpsx://example.invalid", AddressKind::Refused},
      {"/bin/sh", AddressKind::Refused},
      {"", AddressKind::Refused},
  };
  return table;
}

// Printable in a failure message: control characters as \xNN.
std::string shown(const std::string& address) {
  std::string text;
  for (const unsigned char c : address) {
    if (c >= 0x20 && c != 0x7f) {
      text.push_back(static_cast<char>(c));
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    text += "\\x";
    text.push_back(kHex[c >> 4]);
    text.push_back(kHex[c & 0xf]);
  }
  return text;
}

class AddressPolicyTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pages_ = std::make_shared<engine::RecordingWebBackend>();
    engine::WebView::setBackend(pages_);
  }
  void TearDown() override {
    engine::WebView::setBackend(std::make_shared<engine::RecordingWebBackend>());
    ScreenTest::TearDown();
  }

  // The page widget's answer: whether its load was reported as finished.
  static bool pageLoads(engine::Layer* layer, const std::string& address) {
    engine::WebView* page = engine::WebView::create();
    bool finished = false;
    page->setOnDidFinishLoading([&finished](engine::WebView*, const std::string&) { finished = true; });
    layer->addChild(page);
    page->loadURL(address);
    director().step();
    page->removeFromParent(true);
    return finished;
  }

  std::shared_ptr<engine::RecordingWebBackend> pages_;
};

TEST_F(AddressPolicyTest, TheHostThePageWidgetAndTheLinkOverlayAgreeOnEveryAddress) {
  launch(640, 960);
  Start* title = show<Start>(Start::createScene());
  // "true" stands in for the browser opener: the host answers true only when it started it.
  engine::DesktopHost desktop("id", "1", "true");
  testsupport::LogCapture quiet;
  for (const Case& c : cases()) {
    SCOPED_TRACE(shown(c.address));
    const bool web = c.kind == AddressKind::WebPage, store = c.kind == AddressKind::StorePage;
    EXPECT_EQ(engine::classifyAddress(c.address), c.kind);

    // The host opens web pages only; the desktop has no store.
    EXPECT_EQ(desktop.openAddress(c.address), web);

    // The page widget loads what the host would open, and nothing else.
    const std::size_t loadedBefore = pages_->opened().size();
    EXPECT_EQ(pageLoads(title, c.address), web);
    EXPECT_EQ(pages_->opened().size() - loadedBefore, web ? 1u : 0u);

    // The overlay: a store page goes to the host with a notice; any other
    // address shows in the page widget, which loads only a web page.
    const std::size_t hostBefore = host_.opened.size();
    WebView* overlay = WebView::create();
    overlay->load(c.address);
    title->addChild(overlay, 120);
    const auto shownPages = childrenOf<engine::WebView>(overlay);
    EXPECT_EQ(shownPages.size(), store ? 0u : 1u);
    EXPECT_EQ(host_.opened.size() - hostBefore, store ? 1u : 0u);
    const auto notices = childrenOf<engine::Label>(overlay);
    const bool storeNotice =
        !notices.empty() && notices.front()->string() == std::string("Opened Play Store page.");
    EXPECT_EQ(storeNotice, store);
    EXPECT_EQ(pages_->opened().size() - loadedBefore, web ? 2u : 0u);
    overlay->back(nullptr);
  }
}

// In a window the page widget opens through the host: what the host refuses
// never reaches the browser opener, whichever way it is asked.
TEST_F(AddressPolicyTest, InAWindowThePageWidgetOpensThroughTheHost) {
  launch(640, 960);
  Start* title = show<Start>(Start::createScene());
  engine::DesktopHost desktop("id", "1", "true");
  engine::WebView::setBackend(
      std::make_shared<engine::HostWebBackend>([&desktop]() -> engine::Host& { return desktop; }));
  testsupport::LogCapture quiet;
  for (const Case& c : cases()) {
    SCOPED_TRACE(shown(c.address));
    const std::size_t askedBefore = desktop.requests().size();
    EXPECT_EQ(pageLoads(title, c.address), c.kind == AddressKind::WebPage);
    ASSERT_EQ(desktop.requests().size() - askedBefore, c.kind == AddressKind::WebPage ? 1u : 0u);
    if (c.kind == AddressKind::WebPage) {
      EXPECT_EQ(desktop.requests().back().address, c.address);
    }
  }
}

// The title's own links are of the kind they are made for, whatever the
// build's identity holds.
TEST(TitleLinksTest, TheInformationPageIsAWebPageAndTheOtherAppsAreStorePages) {
  EXPECT_EQ(engine::classifyAddress(informationPageAddress("com.example.app/x y", "1.0 β\n")),
            AddressKind::WebPage);
  for (const int tag : {2, 3, 4})
    EXPECT_EQ(engine::classifyAddress(storePageAddress(tag)), AddressKind::StorePage);
  EXPECT_EQ(engine::classifyAddress(storePageAddress(5)), AddressKind::Refused);
}

}  // namespace
