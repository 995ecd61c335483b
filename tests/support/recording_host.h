#pragma once

#include <string>
#include <vector>

#include "engine/host/host.h"

namespace testsupport {

// A host that notes every call made of it, in order, as "packageId",
// "version", "banner true", "prepare true", "show true" or "open ADDRESS", and
// answers from its log: the identity it holds and whether an address opens.
class RecordingHost : public engine::Host {
 public:
  struct Log {
    std::vector<std::string> calls;
    std::vector<std::string> opened;  // every address asked for, opened or not
    std::vector<bool> banner;         // every banner request
    bool opens = true;
    std::string packageId = "com.example.game/1 x";
    std::string version = "1.0 β";
  };

  explicit RecordingHost(Log& log) : log_(log) {}

  std::string packageId() override { return note("packageId"), log_.packageId; }
  std::string version() override { return note("version"), log_.version; }
  void setBannerVisible(bool visible) override {
    note("banner", visible);
    log_.banner.push_back(visible);
  }
  void prepareInterstitial(bool enabled) override { note("prepare", enabled); }
  void showInterstitial(bool enabled) override { note("show", enabled); }
  bool openAddress(const std::string& address) override {
    note("open " + address);
    log_.opened.push_back(address);
    return log_.opens;
  }

 private:
  void note(const std::string& call) { log_.calls.push_back(call); }
  void note(const std::string& call, bool flag) { note(call + (flag ? " true" : " false")); }

  Log& log_;
};

}  // namespace testsupport
