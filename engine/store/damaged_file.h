#pragma once

#include <string>

namespace engine {

// Renames a damaged database, with its journal files, to "<path>.damaged-<time>"
// so that it is kept for inspection while a fresh one takes its place.
// Returns the new name, or empty when the file could not be moved; `error`
// then says why.
std::string moveDamagedFileAside(const std::string& path, std::string& error);

}  // namespace engine
