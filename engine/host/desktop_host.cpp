/*
 * Logs and records what the game asks of a desktop, and starts an outside program for web pages. A
 * request to open an address is recorded first and then classified; only a web page goes on to
 * launchDetached, which finds the executable, forks twice and runs it in the grandchild. A pipe
 * carries the errno of a failed start back, so the caller learns within the same call whether the
 * program was started.
 */
#include "engine/host/desktop_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/host/address_policy.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Where `program` would be run from: as given when it holds a '/', else the
// first executable of that name on PATH. Empty when there is none.
std::string findProgram(const std::string& program) {
  const auto runnable = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
  };
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return runnable(program) ? program : std::string();
  const char* path = std::getenv("PATH");
  const std::string directories = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  // The bound is <= so that a trailing colon still yields its empty last entry, which like any
  // empty entry means the current directory. With "/bin:" the passes start at 0 and 5 and try
  // /bin, then ".".
  for (std::size_t start = 0; start <= directories.size();) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    const std::string directory = end == start ? "." : directories.substr(start, end - start);
    if (const std::string candidate = directory + "/" + program; runnable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// Retries only when a signal interrupted the write. The one int sent here is below PIPE_BUF, so
// the pipe takes it whole or not at all.
void writeAll(int fd, const void* data, std::size_t size) {
  while (::write(fd, data, size) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool launchDetached(const std::string& program, const std::string& argument, std::string& error) {
  // Searched here: between fork and exec only async-signal-safe calls may run,
  // and a PATH search allocates.
  const std::string executable = findProgram(program);
  if (executable.empty()) {
    error = std::strerror(ENOENT);
    return false;
  }
  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it unwritten.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // Built before the fork as well. The program sees its name as the caller gave it, while execve
  // gets the path found above.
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
    // The middle process exits at once, so the grandchild is handed to init or a subreaper, which
    // reaps it; the caller only has to wait for the short-lived child.
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      const int nothing = ::open("/dev/null", O_RDONLY);
      if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
      ::execve(executable.c_str(), arguments, environ);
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
  // Blocks until an errno arrives or the last write end closes, which is why the parent closed its
  // own first. End of file gives 0 bytes and means that exec succeeded.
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
  switch (classifyAddress(address)) {
    case AddressKind::WebPage:
      break;
    case AddressKind::StorePage:
      log("desktop host: not opening store page %s: the desktop has no store", address.c_str());
      return false;
    case AddressKind::Refused:
      log("desktop host: refusing to open an address that is not a web page (%zu bytes)", address.size());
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
  // Records are added one at a time, so testing for equality is enough to hold the limit.
  if (requests_.size() == kRecordsKept) requests_.pop_front();
  requests_.push_back(std::move(record));
}

}  // namespace engine
