#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/host/host.h"
#include "engine/text/label.h"

namespace engine {

// Where a web view's pages go. In a window they go to the host (the
// desktop's opens them in the user's browser); headless runs and tests
// record them.
class WebBackend {
 public:
  virtual ~WebBackend() = default;
  // Shows the address; false with a reason when it cannot.
  virtual bool open(const std::string& address, std::string& error) = 0;
};

// Remembers every page asked for; succeeds unless told to fail.
class RecordingWebBackend : public WebBackend {
 public:
  bool open(const std::string& address, std::string& error) override;
  const std::vector<std::string>& opened() const { return opened_; }
  void setFailure(std::string reason) { failure_ = std::move(reason); }

 private:
  std::vector<std::string> opened_;
  std::string failure_;
};

// Hands every page to a host, which logs and answers for what it opens.
class HostWebBackend : public WebBackend {
 public:
  // `host` is asked at every page, so that a host installed later is the one used.
  explicit HostWebBackend(std::function<Host&()> host);
  bool open(const std::string& address, std::string& error) override;

 private:
  std::function<Host&()> host_;
};

// A rectangle that shows a web page. Here the page opens outside the game, in
// the user's browser, and the rectangle shows a panel that says so. The
// call-backs arrive on the main thread in a later frame, as a page that loads
// would report them. Only what classifyAddress calls a web page is loaded;
// anything else fails to load.
class WebView : public Node {
 public:
  using ShouldStart = std::function<bool(WebView* sender, const std::string& address)>;
  using Loaded = std::function<void(WebView* sender, const std::string& address)>;

  static WebView* create() { return engine::create<WebView>(); }
  bool init() override;

  // Process-wide; the default records (see RecordingWebBackend). A game run
  // in a window installs a HostWebBackend.
  static void setBackend(std::shared_ptr<WebBackend> backend);
  static WebBackend& backend();

  // What the panel says when the page opened (followed by its address) and
  // when it could not; the game gives them in its language. Set before loadURL.
  void setPanelTexts(std::string opened, std::string failed);
  void loadURL(const std::string& address);
  const std::string& address() const { return address_; }

  void setOnShouldStartLoading(ShouldStart callback) { shouldStart_ = std::move(callback); }
  void setOnDidFinishLoading(Loaded callback) { finished_ = std::move(callback); }
  void setOnDidFailLoading(Loaded callback) { failed_ = std::move(callback); }

  void setContentSize(Size size) override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  void layoutPanel();
  void report();

  std::string address_;
  ShouldStart shouldStart_;
  Loaded finished_;
  Loaded failed_;
  Label* message_ = nullptr;
  std::string openedText_ = "Opened in your browser:";
  std::string failedText_ = "This page cannot be shown.";
  // Loads not yet reported: whether the page opened, and its address.
  std::vector<std::pair<bool, std::string>> reports_;
};

}  // namespace engine
