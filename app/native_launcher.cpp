/*
 * Passes the game's platform calls on to one host kept for the whole process. The host is looked
 * up anew on each call, and a desktop host is made when none is there, so a replacement takes
 * effect from the next call.
 */
#include "app/native_launcher.h"

#include <utility>

#include "app/build_info.h"
#include "engine/host/desktop_host.h"

namespace {

std::unique_ptr<engine::Host>& installedHost() {
  static std::unique_ptr<engine::Host> host;
  return host;
}

}  // namespace

engine::Host& NativeLauncher::host() {
  auto& host = installedHost();
  if (!host) host = std::make_unique<engine::DesktopHost>(build_info::appId(), build_info::appVersion());
  return *host;
}

// The previous host is destroyed here, so a reference obtained from host() must not be kept across
// this call. Null merely empties the holder; the next host() call fills it.
void NativeLauncher::setHost(std::unique_ptr<engine::Host> host) { installedHost() = std::move(host); }

std::string NativeLauncher::appId() { return host().packageId(); }
std::string NativeLauncher::version() { return host().version(); }
void NativeLauncher::showAd(bool visible) { host().setBannerVisible(visible); }
void NativeLauncher::createInterAd(bool enabled) { host().prepareInterstitial(enabled); }
void NativeLauncher::showInterAd(bool enabled) { host().showInterstitial(enabled); }
bool NativeLauncher::openUri(const std::string& address) { return host().openAddress(address); }
