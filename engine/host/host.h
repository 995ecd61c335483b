#pragma once

#include <string>

namespace engine {

// What the game asks of the platform around it: who it is, adverts, and
// opening an address outside the game. Called on the main thread only.
class Host {
 public:
  virtual ~Host() = default;

  // Empty when the host cannot tell.
  virtual std::string packageId() = 0;
  virtual std::string version() = 0;

  virtual void setBannerVisible(bool visible) = 0;
  // Prepares a full-screen advert for the next showInterstitial.
  virtual void prepareInterstitial(bool enabled) = 0;
  virtual void showInterstitial(bool enabled) = 0;

  // `address` comes from outside the game; implementations never hand it to a
  // shell. False when the address was not handed on to anything that opens it.
  virtual bool openAddress(const std::string& address) = 0;
};

}  // namespace engine
