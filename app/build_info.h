#pragma once

namespace build_info {

// Package id and version the desktop host reports; set by the build.
const char* appId();
const char* appVersion();

// The program's name and version, as `tenarai --version` prints them.
const char* versionLine();

// The web host of the maker's information page, and the package ids of the
// maker's three other apps (index 0 to 2); set by the build.
const char* infoHost();
const char* linkedAppId(int index);

}  // namespace build_info
