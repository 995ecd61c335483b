/*
 * Checks that the launcher's static calls go to whichever host is installed, and that a desktop
 * host answers when none is. The installed host is shared by the whole process, so the first test
 * starts by passing null and the second ends with it. One test reads the log lines of the desktop
 * host, the other the calls noted by a recording one.
 */
#include "app/native_launcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace {

// Writes each call with its argument as one line of text, so a single comparison covers which
// calls came, with what values and in what order.
class RecordingHost : public engine::Host {
 public:
  explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
  // The comma notes the call first and then yields the text as the return value.
  std::string packageId() override { return note("packageId"), "com.example.recorded"; }
  std::string version() override { return note("version"), "9.9"; }
  void setBannerVisible(bool visible) override { note("banner " + flag(visible)); }
  void prepareInterstitial(bool enabled) override { note("prepare " + flag(enabled)); }
  void showInterstitial(bool enabled) override { note("show " + flag(enabled)); }
  bool openAddress(const std::string& address) override { return note("open " + address), true; }

 private:
  static std::string flag(bool value) { return value ? "true" : "false"; }
  void note(const std::string& call) { calls_.push_back(call); }
  // The list belongs to the test, because the launcher takes ownership of the host and the calls
  // are read after the host is replaced.
  std::vector<std::string>& calls_;
};

TEST(NativeLauncherTest, DesktopHostWithTheBuildsIdentityAnswersByDefault) {
  NativeLauncher::setHost(nullptr);
  // Whatever the build sets, the host must answer with a package id and a version number.
  EXPECT_TRUE(std::regex_match(NativeLauncher::appId(), std::regex(R"([a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)")))
      << NativeLauncher::appId();
  EXPECT_TRUE(std::regex_match(NativeLauncher::version(), std::regex(R"([0-9]+(\.[0-9]+)*)")))
      << NativeLauncher::version();
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  NativeLauncher::showAd(true);
  NativeLauncher::showInterAd(true);
  engine::setLogSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"desktop host: banner advert shown",
                                             "desktop host: interstitial advert shown (true)"}));
}

// The launcher's names differ from the host's: createInterAd() arrives as prepareInterstitial()
// and openUri() as openAddress(), with the address unchanged.
TEST(NativeLauncherTest, EveryCallReachesTheInstalledHost) {
  std::vector<std::string> calls;
  NativeLauncher::setHost(std::make_unique<RecordingHost>(calls));
  EXPECT_EQ(NativeLauncher::appId(), "com.example.recorded");
  EXPECT_EQ(NativeLauncher::version(), "9.9");
  NativeLauncher::showAd(true);
  NativeLauncher::showAd(false);
  NativeLauncher::createInterAd(true);
  NativeLauncher::showInterAd(true);
  NativeLauncher::openUri("market://details?id=com.example.other");
  NativeLauncher::setHost(nullptr);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"packageId", "version", "banner true", "banner false", "prepare true",
                                      "show true", "open market://details?id=com.example.other"}));
}

}  // namespace
