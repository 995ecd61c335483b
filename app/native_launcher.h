#pragma once

#include <memory>
#include <string>

#include "engine/host/host.h"

// The game's door to the platform around it: package id and version, adverts,
// and opening an address outside the game. A desktop host built with the
// build's package id and version answers until another host is installed.
class NativeLauncher {
 public:
  NativeLauncher() = delete;

  static std::string appId();
  static std::string version();
  static void showAd(bool visible);
  static void createInterAd(bool enabled);
  static void showInterAd(bool enabled);
  // False when the host could not hand the address on (no such host method, or
  // nothing on this platform opens it).
  static bool openUri(const std::string& address);

  // Replaces the host; null goes back to the desktop host.
  static void setHost(std::unique_ptr<engine::Host> host);
  static engine::Host& host();
};
