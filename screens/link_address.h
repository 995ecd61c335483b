#pragma once

#include <string>

// Where the title's link icons lead.

// `text` with every byte outside the unreserved characters (letters, digits,
// "-._~") written as %XX, so that it stands as one query value.
std::string percentEncoded(const std::string& text);

// The maker's information page for this app: "https://HOST/app.html?app=ID&ver=VERSION".
std::string informationPageAddress(const std::string& appId, const std::string& version);

// The store page of the maker's other app behind icon tag 2, 3 or 4; empty for another tag.
std::string storePageAddress(int iconTag);
