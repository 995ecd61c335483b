#include "screens/web_view.h"

#include <algorithm>

#include "app/localized_string.h"
#include "app/native_launcher.h"
#include "app/screen_fit.h"
#include "engine/core/director.h"
#include "engine/host/address_policy.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/web_view.h"

namespace {

constexpr const char* kFont = "Yu Mincho Demibold.ttf";

// Room kept between the landscape strip's buttons and its edges.
constexpr float kStripMargin = 2;

// The size of the buttons in the strip beside the page, from how the screen
// compares with the full-screen picture "back1.png".
float buttonScaleFor(engine::Size visible) {
  const engine::Size picture = engine::Sprite::create("back1.png")->contentSize();
  if (picture.width <= 0 || picture.height <= 0) return 1;
  const double sw = visible.width / picture.width;
  const double sh = visible.height / picture.height;
  double k;
  if (sw > sh) {
    k = visible.width > 290 ? 0.8 * sw : sw;
  } else if (visible.width >= 200) {
    k = 0.8 * sh;
  } else {
    k = visible.width > 180 ? 0.58 * sh : 0.65 * sh;
  }
  return static_cast<float>(k);
}

engine::Menu* menuWith(engine::MenuItem* item) {
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  return menu;
}

}  // namespace

void WebView::load(const std::string& url) {
  const ScreenFit screen = ScreenFit::current();
  landscape = screen.visibleSize.height <= screen.visibleSize.width;
  const float buttonScale = buttonScaleFor(screen.visibleSize);
  switch (engine::classifyAddress(url)) {
    case engine::AddressKind::StorePage:
      makeStoreNotice(NativeLauncher::openUri(url));
      break;
    case engine::AddressKind::WebPage:
    case engine::AddressKind::Refused:
      // A refused address reaches nothing outside the game: the page widget
      // refuses it too and says the page cannot be shown.
      makePage(url, buttonScale);
      break;
  }
}

void WebView::makePage(const std::string& url, float k) {
  const ScreenFit screen = ScreenFit::current();
  const float oX = screen.visibleOrigin.x, oY = screen.visibleOrigin.y;
  const float W = screen.visibleSize.width, H = screen.visibleSize.height;

  addChild(engine::ColorLayer::create({15, 143, 0, 255}), 30);

  engine::MenuItemImage* blocker =
      engine::MenuItemImage::create("", "", [this](engine::MenuItem* item) { touchWebBackGround(item); });
  blocker->setContentSize(screen.visibleSize);
  blocker->setPosition(screen.visibleCenter);
  addChild(menuWith(blocker), 31);

  engine::MenuItemImage* close = engine::MenuItemImage::create(
      "util/btn_close.png", "util/btn_close.png", [this](engine::MenuItem* item) { back(item); });
  addChild(menuWith(close), 9999);
  engine::Sprite* logo = engine::Sprite::create("util/sorvlogo.png");
  const float h = close->contentSize().height;
  engine::Size pageSize;
  engine::Vec2 pageCentre;
  if (landscape) {
    pageSize = {W, H - 25};
    pageCentre = {oX + W / 2, oY + H / 2 + 15};
    // Unscaled at (20, 10) and (W − 35, 15), the close button would hang below
    // the screen and the logo past its right edge, the button partly under the
    // page: both fit the strip below the page instead, whole and on screen.
    const float strip = pageCentre.y - pageSize.height / 2 - oY;
    const float closeScale = std::min(1.0f, (strip - kStripMargin) / h);
    close->setScale(closeScale);
    close->setPosition(oX + std::max(20.0f, close->contentSize().width * closeScale / 2 + kStripMargin),
                       oY + strip / 2);
    const engine::Size logoSize = logo->contentSize();
    const float logoScale =
        logoSize.height > 0 ? std::min(1.0f, (strip - kStripMargin) / logoSize.height) : 1;
    logo->setScale(logoScale);
    logo->setPosition(oX + W - std::max(35.0f, logoSize.width * logoScale / 2 + kStripMargin),
                      oY + strip / 2);
  } else {
    close->setPosition(oX + 16, oY + H - h * k / 4 - 7 * k);
    close->setScale(0.9f * k);
    logo->setPosition(oX + W - 36, close->position().y + 2 * k);
    logo->setScale(1.1f * k);
    if (W >= 300) {
      close->setPosition(oX + 15, oY + H - h * k / 2 - 3 * k);
      close->setScale(0.7f * k);
      logo->setPosition(oX + W - 30, close->position().y + 3 * k);
      logo->setScale(0.9f * k);
    }
    // Below a visible width of 300 the buttons are taller than the strip
    // H − h + 10 leaves: the page ends below them, since a page drawn by the
    // host over the game would hide their lower part.
    const float below = std::min(close->boundingBox().minY(), logo->boundingBox().minY());
    pageSize = {W, std::min(H - h + 10, below - oY)};
    pageCentre = {oX + W / 2, oY + pageSize.height / 2};
  }
  addChild(logo, 999);

  engine::WebView* page = engine::WebView::create();
  page->setAnchorPoint({0.5f, 0.5f});
  page->setContentSize(pageSize);
  page->setPosition(pageCentre);
  page->setOnShouldStartLoading([](engine::WebView*, const std::string&) { return true; });
  page->setOnDidFinishLoading([](engine::WebView*, const std::string&) {});
  page->setOnDidFailLoading([](engine::WebView*, const std::string&) {});
  page->setPanelTexts(LocalizedString("page_opened", "Opened in your browser:"),
                      LocalizedString("page_failed", "This page cannot be shown."));
  page->loadURL(url);
  addChild(page, 100);
}

void WebView::makeStoreNotice(bool opened) {
  const ScreenFit screen = ScreenFit::current();
  const engine::Vec2 centre = screen.visibleCenter;
  const std::string lang = LocalizedString("language", "");

  engine::Sprite* window = engine::Sprite::create("util/modalwindow.png");
  window->setPosition(centre);
  window->setScaleX(0.95f);
  window->setScaleY(landscape ? 0.85f : 0.95f);
  addChild(window, 32);

  // The host says whether the store page opened; a refusal is not shown as success.
  const char* text = opened ? LocalizedString("store_opened", "Opened Play Store page.")
                            : LocalizedString("store_failed", "Could not open the Play Store page.");
  const std::string closeName = "util/btn_close_" + lang + ".png";
  engine::MenuItemImage* close =
      engine::MenuItemImage::create(closeName, closeName, [this](engine::MenuItem* item) { back(item); });
  // From the bottom of the window as drawn: measured on the unscaled picture,
  // the button would sit on the frame of the squat landscape window.
  const float windowHalfHeight = window->contentSize().height * window->scaleY() / 2;
  close->setPosition(centre.x, centre.y - windowHalfHeight + 35);
  addChild(menuWith(close), 33);

  // The close button's word is set in the game's Mincho; the message is too.
  engine::Label* message =
      engine::Label::createWithFontFile(text, kFont, 21, {}, engine::HAlign::Center, engine::VAlign::Center);
  message->setColor({0, 0, 0});
  // The window shrinks with the screen as every picture does; unscaled, the
  // text would run over its frame and its close button on narrow screens.
  const float textScale = screen.fixRate > 0 ? screen.fixRate : 1;
  message->setLineWidth(window->contentSize().width * window->scaleX() / textScale - 40);
  // Between the window's top edge and the close button, smaller still where
  // its lines would not fit there.
  const float bandTop = centre.y + windowHalfHeight - 20;
  const float bandBottom = close->position().y + close->contentSize().height / 2 + 6;
  const float textHeight = message->contentSize().height;
  const float fitting = textHeight > 0 ? (bandTop - bandBottom) / textHeight : textScale;
  message->setScale(std::min(textScale, fitting));
  message->setPosition(centre.x, (bandTop + bandBottom) / 2);
  addChild(message, 33);
}

void WebView::back(engine::MenuItem*) {
  NativeLauncher::showAd(true);
  removeFromParent(true);
}

void WebView::touchWebBackGround(engine::MenuItem*) {}
