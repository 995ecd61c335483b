#pragma once

namespace build_info {

// Package id and version the desktop host reports; set by the build.
const char* appId();
const char* appVersion();

}  // namespace build_info
