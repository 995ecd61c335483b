#pragma once

#include <string>

namespace engine {

// What the game may do with an address that comes from outside it. Every
// place that opens an address asks here, so that the page widget, the host
// and the game's link overlay never disagree about one.
enum class AddressKind {
  // An http or https address naming a host: the user's browser or the page widget may show it.
  WebPage,
  // A "market:" address: only a platform with a store opens it.
  StorePage,
  // Anything else: no program is asked to open or run it.
  Refused,
};

// Schemes are told apart regardless of case. An address holding a control
// character is refused whatever its scheme.
AddressKind classifyAddress(const std::string& address);

}  // namespace engine
