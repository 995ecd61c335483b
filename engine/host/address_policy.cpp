#include "engine/host/address_policy.h"

#include <cctype>
#include <string_view>

namespace engine {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// The game opens web pages and store pages, nothing else: any other scheme
// (file:, javascript:, data:, ssh:, ...) or a bare path would have the system
// opener run or show whatever it names. A web address must name a host, so
// that "https:///etc/passwd" is not taken for one.
AddressKind classifyAddress(const std::string& address) {
  for (const unsigned char c : address)
    if (c < 0x20 || c == 0x7f) return AddressKind::Refused;
  for (const std::string_view web : {std::string_view("http://"), std::string_view("https://")})
    if (startsWithIgnoringCase(address, web) && address.size() > web.size() && address[web.size()] != '/')
      return AddressKind::WebPage;
  if (startsWithIgnoringCase(address, "market:")) return AddressKind::StorePage;
  return AddressKind::Refused;
}

}  // namespace engine
