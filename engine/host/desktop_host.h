#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/host/host.h"

namespace engine {

// The host on a desktop: the package id and version are the build's, advert
// requests are logged and recorded (no advert is drawn), and a web page (by
// classifyAddress) opens in the user's browser through `opener` (xdg-open),
// run without a shell. Store pages and refused addresses are recorded and
// logged, not opened.
class DesktopHost : public Host {
 public:
  enum class Request { ShowBanner, HideBanner, PrepareInterstitial, ShowInterstitial, OpenAddress };
  struct Record {
    Request request;
    bool enabled;         // the flag passed with an interstitial request
    std::string address;  // for OpenAddress
  };

  // The latest requests are kept; older ones are dropped past this many.
  static constexpr std::size_t kRecordsKept = 1000;

  DesktopHost(std::string packageId, std::string version, std::string opener = "xdg-open");

  std::string packageId() override { return packageId_; }
  std::string version() override { return version_; }
  void setBannerVisible(bool visible) override;
  void prepareInterstitial(bool enabled) override;
  void showInterstitial(bool enabled) override;
  bool openAddress(const std::string& address) override;

  const std::deque<Record>& requests() const { return requests_; }

 private:
  void record(Record record);

  std::string packageId_;
  std::string version_;
  std::string opener_;
  std::deque<Record> requests_;
};

// Starts `program` (looked up on PATH unless it holds a '/') with the single
// argument `argument`, detached: it is not
// waited for and leaves no zombie. Returns false, with `error` set, when the
// program could not be started.
bool launchDetached(const std::string& program, const std::string& argument, std::string& error);

}  // namespace engine
