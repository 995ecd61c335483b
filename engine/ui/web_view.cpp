/*
 * Shows a plain panel with a centred message and hands the page itself to one backend shared by
 * all views. An address passes the view's own veto, then the address check, then the backend. The
 * outcome changes the message at once and is queued for the call-backs, which a scheduled call
 * runs. Panel texts are read while loading, so new ones show only from the next load.
 */
#include "engine/ui/web_view.h"

#include <cmath>

#include "engine/host/address_policy.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

std::shared_ptr<WebBackend>& installedBackend() {
  static std::shared_ptr<WebBackend> backend = std::make_shared<RecordingWebBackend>();
  return backend;
}

constexpr float kPanelFontSize = 14;
constexpr float kPanelMargin = 12;

}  // namespace

// The address is recorded even when the open fails; an empty failure_ means success.
bool RecordingWebBackend::open(const std::string& address, std::string& error) {
  opened_.push_back(address);
  error = failure_;
  return failure_.empty();
}

HostWebBackend::HostWebBackend(std::function<Host&()> host) : host_(std::move(host)) {}

bool HostWebBackend::open(const std::string& address, std::string& error) {
  if (host_().openAddress(address)) return true;
  error = "the host did not open it";
  return false;
}

// Null is ignored, so backend() can dereference without a check.
void WebView::setBackend(std::shared_ptr<WebBackend> backend) {
  if (backend) installedBackend() = std::move(backend);
}

WebBackend& WebView::backend() { return *installedBackend(); }

bool WebView::init() {
  setAnchorPoint({0.5f, 0.5f});
  message_ =
      Label::createWithSystemFont("", "sans-serif", kPanelFontSize, {}, HAlign::Center, VAlign::Center);
  message_->setColor({40, 40, 40});
  addChild(message_);
  return true;
}

void WebView::setContentSize(Size size) {
  Node::setContentSize(size);
  if (message_) layoutPanel();
}

void WebView::layoutPanel() {
  const Size size = contentSize();
  // A 320-point panel wraps at 296; at 24 points or less this gives 0, which the label takes as no
  // limit.
  message_->setLineWidth(std::max(0.0f, size.width - 2 * kPanelMargin));
  message_->setPosition(size.width / 2, size.height / 2);
}

void WebView::setPanelTexts(std::string opened, std::string failed) {
  openedText_ = std::move(opened);
  failedText_ = std::move(failed);
}

void WebView::loadURL(const std::string& address) {
  address_ = address;
  // A refusal reports nothing and keeps the old message, though address_ has already changed.
  if (shouldStart_ && !shouldStart_(this, address)) return;
  std::string error;
  bool opened = false;
  if (classifyAddress(address) != AddressKind::WebPage) {
    error = "not a web page address";
  } else {
    opened = backend().open(address, error);
  }
  if (opened) {
    message_->setString(openedText_ + "\n" + address);
  } else {
    log("web view: cannot open the page (%s)", error.c_str());
    message_->setString(failedText_);
  }
  layoutPanel();
  reports_.push_back({opened, address});
  scheduleOnce([this](float) { report(); }, 0, "web view report");
}

void WebView::report() {
  Ptr<WebView> keepAlive(this);  // a call-back may remove the view
  // Taking the list first lets a call-back load again without changing the list being walked.
  const auto reports = std::move(reports_);
  reports_.clear();
  for (const auto& [opened, address] : reports) {
    const Loaded& callback = opened ? finished_ : failed_;
    if (callback) callback(this, address);
  }
}

void WebView::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size size = contentSize();
  if (size.width <= 0 || size.height <= 0) return;
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}),
                           world.apply({size.width, size.height}), world.apply({0, size.height})};
  // Opacity must lie within 0 to 1 to fit the byte: 0.5 gives 127.5, rounded to 128.
  renderer.fillQuad(corners, {236, 238, 240, static_cast<std::uint8_t>(std::lround(255 * opacity))});
}

}  // namespace engine
