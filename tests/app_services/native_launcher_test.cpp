/*
 * Checks the static NativeLauncher front against two hosts: the one that answers after
 * setHost(nullptr), and a recording double installed in its place. The host is state shared by the
 * whole process, so the first test clears it before asking anything and the second clears it again
 * at its end. What the default host does is observed through the engine's log sink.
 */
#include "app/native_launcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "tests/support/recording_host.h"

namespace {

TEST(NativeLauncherTest, DesktopHostWithTheBuildsIdentityAnswersByDefault) {
  NativeLauncher::setHost(nullptr);
  // Whatever the build sets, the host must answer with a package id and a version number.
  EXPECT_TRUE(std::regex_match(NativeLauncher::appId(), std::regex(R"([a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)")))
      << NativeLauncher::appId();
  EXPECT_TRUE(std::regex_match(NativeLauncher::version(), std::regex(R"([0-9]+(\.[0-9]+)*)")))
      << NativeLauncher::version();
  std::vector<std::string> lines;
  // The sink captures a local vector by reference, so it has to be replaced before the test
  // returns.
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  NativeLauncher::showAd(true);
  NativeLauncher::showInterAd(true);
  engine::setLogSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"desktop host: banner advert shown",
                                             "desktop host: interstitial advert shown (true)"}));
}

TEST(NativeLauncherTest, EveryCallReachesTheInstalledHost) {
  testsupport::RecordingHost::Log host;
  host.packageId = "com.example.recorded";
  host.version = "9.9";
  // The log lives on the test's stack and outlives the recorder, which is uninstalled before the
  // calls are compared.
  NativeLauncher::setHost(std::make_unique<testsupport::RecordingHost>(host));
  EXPECT_EQ(NativeLauncher::appId(), "com.example.recorded");
  EXPECT_EQ(NativeLauncher::version(), "9.9");
  NativeLauncher::showAd(true);
  NativeLauncher::showAd(false);
  NativeLauncher::createInterAd(true);
  NativeLauncher::showInterAd(true);
  NativeLauncher::openUri("market://details?id=com.example.other");
  NativeLauncher::setHost(nullptr);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"packageId", "version", "banner true", "banner false", "prepare true",
                                      "show true", "open market://details?id=com.example.other"}));
}

}  // namespace
