/*
 * Checks the desktop host: the identity it reports, the advert requests it logs and records, and
 * the web addresses it hands to an opener program. In place of a real opener the fixture writes a
 * small shell script into a temporary directory, and the script stores its arguments in a file
 * there. The opener runs as a process of its own, so the tests poll for that file before they read
 * it. Log lines go through a sink into log_ and are checked beside the host's own record of
 * requests.
 */
#include "engine/host/desktop_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/platform/log.h"
#include "tests/engine_widgets/test_support.h"

namespace fs = std::filesystem;

namespace {

using engine::DesktopHost;
using Request = DesktopHost::Request;

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the browser opener: writes how many arguments it got and
    // each one, NUL-terminated.
    opener_ = (directory_ / "opener").string();
    // The script writes to opened.part and renames it at the end, so a file called opened is
    // complete as soon as it exists. A single argument x leaves "1", a newline, x and a NUL. The
    // stream is a temporary, closed at the end of the statement, because a program still open for
    // writing cannot be started.
    std::ofstream(opener_) << "#!/bin/sh\n"
                              "out=\"$(dirname \"$0\")/opened\"\n"
                              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } "
                              "> \"$out.part\" && mv \"$out.part\" \"$out\"\n";
    // A file made by ofstream has no execute permission, without which the script could not be
    // started.
    fs::permissions(opener_, fs::perms::owner_all);
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  // The sink holds a pointer to this fixture and must be gone before the fixture is.
  void TearDown() override { engine::setLogSink({}); }

  // What the opener received, once it has run.
  std::string waitForOpened() {
    const fs::path opened = directory_ / "opened";
    // Waits at most about 5 seconds, 500 times 10 ms. If the file never appears, the stream below
    // fails to open and the result is an empty string, which fails the caller's comparison.
    for (int i = 0; i < 500 && !fs::exists(opened); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(opened, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Declared before directory_, which is initialised from it.
  testsupport::TempDir temporary_{"desktop_host_test"};
  const fs::path directory_ = temporary_.path();
  std::string opener_;
  std::vector<std::string> log_;
};

TEST_F(DesktopHostTest, ReportsTheBuildsIdentity) {
  DesktopHost host("com.example.game", "1.2.3", opener_);
  EXPECT_EQ(host.packageId(), "com.example.game");
  EXPECT_EQ(host.version(), "1.2.3");
}

TEST_F(DesktopHostTest, AdvertRequestsAreLoggedAndRecordedInOrder) {
  DesktopHost host("id", "1", opener_);
  host.setBannerVisible(true);
  host.setBannerVisible(false);
  host.prepareInterstitial(true);
  host.showInterstitial(true);
  // An assertion that stops the test, because the lines below index the record. The banner's flag
  // selects between two kinds of request, while the interstitial calls keep theirs in enabled and
  // in the log text.
  ASSERT_EQ(host.requests().size(), 4u);
  EXPECT_EQ(host.requests()[0].request, Request::ShowBanner);
  EXPECT_EQ(host.requests()[1].request, Request::HideBanner);
  EXPECT_EQ(host.requests()[2].request, Request::PrepareInterstitial);
  EXPECT_EQ(host.requests()[3].request, Request::ShowInterstitial);
  EXPECT_TRUE(host.requests()[3].enabled);
  EXPECT_EQ(log_, (std::vector<std::string>{"desktop host: banner advert shown",
                                            "desktop host: banner advert hidden",
                                            "desktop host: interstitial advert prepared (true)",
                                            "desktop host: interstitial advert shown (true)"}));
}

TEST_F(DesktopHostTest, RecordKeepsOnlyTheLatestRequests) {
  DesktopHost host("id", "1", opener_);
  // Five calls more than are kept. The last index is kRecordsKept + 4, and even indexes show the
  // banner: with a limit of 10 it would be 14, so ShowBanner must come last.
  for (std::size_t i = 0; i < DesktopHost::kRecordsKept + 5; ++i) host.setBannerVisible(i % 2 == 0);
  EXPECT_EQ(host.requests().size(), DesktopHost::kRecordsKept);
  EXPECT_EQ(host.requests().back().request,
            (DesktopHost::kRecordsKept + 4) % 2 == 0 ? Request::ShowBanner : Request::HideBanner);
}

// The address is outside input: shell syntax in it must reach the opener as
// plain text, in one argument.
TEST_F(DesktopHostTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  const std::string marker = (directory_ / "injected").string();
  // Semicolon, $( ), backticks and a pipe would each create the marker file if a shell read the
  // address. The unmatched quotes at the end would upset a command line put together as text.
  const std::string address = "https://example.invalid/app.html?app=a&ver=1;touch " + marker + " $(touch " +
                              marker + ") `touch " + marker + "` | touch " + marker + " 'q\"";
  DesktopHost host("id", "1", opener_);
  EXPECT_TRUE(host.openAddress(address));
  // The NUL is added as a string of length one, since a "\0" literal would be taken as empty. This
  // wait also has to come before the marker check, so that the opener has run by then.
  EXPECT_EQ(waitForOpened(), "1\n" + address + std::string(1, '\0'));
  EXPECT_FALSE(fs::exists(marker));
  ASSERT_EQ(host.requests().size(), 1u);
  EXPECT_EQ(host.requests()[0].request, Request::OpenAddress);
  EXPECT_EQ(host.requests()[0].address, address);
}

// Only web pages reach the system opener; a file, a script, a shell or a path
// it could open or run never does, and a refusal is answered as one.
TEST_F(DesktopHostTest, OnlyWebAddressesAreOpened) {
  DesktopHost host("id", "1", opener_);
  const std::vector<std::string> refused = {"",
                                            "--help",
                                            "-",
                                            "https://x/\nsecond",
                                            std::string("https://a\0b", 11),
                                            "file:///etc/passwd",
                                            "javascript:alert(1)",
                                            "data:text/html,<b>x</b>",
                                            "ssh://host",
                                            "smb://host/share",
                                            "/bin/sh",
                                            "bin/sh",
                                            "http:/bin/sh",
                                            "https:///etc/passwd",
                                            "httpsx://host",
                                            "about:blank"};
  for (const std::string& address : refused) EXPECT_FALSE(host.openAddress(address)) << address;
  // A store page is answered with false too, but with a log line of its own, so the counts below
  // keep it apart from the refusals.
  EXPECT_FALSE(host.openAddress("market://details?id=com.example.other"));
  // The scheme is accepted in capitals, and the address is passed on exactly as it was written.
  EXPECT_TRUE(host.openAddress("HTTPS://example.invalid/app.html?app=a&ver=1"));
  EXPECT_EQ(waitForOpened(), "1\nHTTPS://example.invalid/app.html?app=a&ver=1" + std::string(1, '\0'));
  // Refused addresses are recorded as well: 16 refused, one store page and one opened make 18.
  // This needs kRecordsKept to be at least 18.
  EXPECT_EQ(host.requests().size(), refused.size() + 2);
  int refusals = 0, storePages = 0;
  for (const auto& line : log_) {
    refusals += line.find("refusing") != std::string::npos;
    storePages +=
        line.find("not opening store page market://details?id=com.example.other") != std::string::npos;
  }
  EXPECT_EQ(refusals, static_cast<int>(refused.size()));
  EXPECT_EQ(storePages, 1);
}

TEST_F(DesktopHostTest, TheOpenerIsFoundOnPath) {
  const char* saved = std::getenv("PATH");
  // Copied before PATH is changed, as setenv may invalidate the pointer getenv returned. The
  // search has to get past a directory that does not exist and an empty entry before it reaches
  // the script. The original entries stay at the end because the script itself needs dirname and
  // mv.
  const std::string original = saved ? saved : "";
  ::setenv("PATH", ("/nonexistent::" + directory_.string() + ":" + original).c_str(), 1);
  std::string error;
  const bool started = engine::launchDetached("opener", "https://example.invalid/", error);
  ::setenv("PATH", original.c_str(), 1);
  // Checked only after PATH is restored, so a failure that ends the test here does not leave the
  // changed PATH to later tests.
  ASSERT_TRUE(started) << error;
  EXPECT_EQ(waitForOpened(), "1\nhttps://example.invalid/" + std::string(1, '\0'));
  // A program that cannot be found must be reported to the caller as a failed start, with the
  // system's text for the error.
  EXPECT_FALSE(engine::launchDetached("tenarai-no-such-program", "x", error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST_F(DesktopHostTest, MissingOpenerIsLoggedAndTheGameGoesOn) {
  DesktopHost host("id", "1", (directory_ / "no-such-opener").string());
  EXPECT_FALSE(host.openAddress("https://example.invalid/"));
  // Two lines are expected for one failed opening, and the second one carries the reason.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("cannot start"), std::string::npos);
  EXPECT_NE(log_[1].find("No such file or directory"), std::string::npos);
}

}  // namespace
