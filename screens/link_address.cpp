/*
 * Builds the addresses behind the title's link icons, escaping the values put into the information
 * page's query.
 */
#include "screens/link_address.h"

#include "app/build_info.h"

std::string percentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned, so that bytes above 127 give a table index of 0 to 15 and not a negative one; byte
  // 0x20 becomes %20.
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0xf]);
    }
  }
  return encoded;
}

std::string informationPageAddress(const std::string& appId, const std::string& version) {
  return "https://" + std::string(build_info::infoHost()) + "/app.html?app=" + percentEncoded(appId) +
         "&ver=" + percentEncoded(version);
}

std::string storePageAddress(int iconTag) {
  // Tag 2 asks for index 0, tag 4 for index 2.
  const std::string id = build_info::linkedAppId(iconTag - 2);
  return id.empty() ? std::string() : "market://details?id=" + id;
}
