#include "engine/host/desktop_host.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

namespace {

// An address starting with '-' would be read as an option by the opener, and
// control characters have no place in one.
bool isOpenable(const std::string& address) {
  if (address.empty() || address.front() == '-') return false;
  for (const unsigned char c : address)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool isWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

void writeAll(int fd, const void* data, std::size_t size) {
  while (::write(fd, data, size) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool launchDetached(const std::string& program, const std::string& argument, std::string& error) {
  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it unwritten.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                             nullptr};
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      const int nothing = ::open("/dev/null", O_RDONLY);
      if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
      ::execvp(program.c_str(), arguments);
      const int failure = errno;
      writeAll(report[1], &failure, sizeof failure);
      ::_exit(127);
    }
    if (grandchild < 0) {
      const int failure = errno;
      writeAll(report[1], &failure, sizeof failure);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    error = std::strerror(failure);
    return false;
  }
  return true;
}

DesktopHost::DesktopHost(std::string packageId, std::string version, std::string opener)
    : packageId_(std::move(packageId)), version_(std::move(version)), opener_(std::move(opener)) {}

void DesktopHost::setBannerVisible(bool visible) {
  log("desktop host: banner advert %s", visible ? "shown" : "hidden");
  record({visible ? Request::ShowBanner : Request::HideBanner, visible, {}});
}

void DesktopHost::prepareInterstitial(bool enabled) {
  log("desktop host: interstitial advert prepared (%s)", enabled ? "true" : "false");
  record({Request::PrepareInterstitial, enabled, {}});
}

void DesktopHost::showInterstitial(bool enabled) {
  log("desktop host: interstitial advert shown (%s)", enabled ? "true" : "false");
  record({Request::ShowInterstitial, enabled, {}});
}

bool DesktopHost::openAddress(const std::string& address) {
  record({Request::OpenAddress, true, address});
  if (!isOpenable(address)) {
    log("desktop host: refusing to open a malformed address (%zu bytes)", address.size());
    return false;
  }
  if (!isWebAddress(address)) {
    log("desktop host: refusing %s: only web addresses open on a desktop", address.c_str());
    return false;
  }
  log("desktop host: opening %s", address.c_str());
  std::string error;
  if (!launchDetached(opener_, address, error)) {
    log("desktop host: cannot start %s: %s", opener_.c_str(), error.c_str());
    return false;
  }
  return true;
}

void DesktopHost::record(Record record) {
  if (requests_.size() == kRecordsKept) requests_.pop_front();
  requests_.push_back(std::move(record));
}

}  // namespace engine
