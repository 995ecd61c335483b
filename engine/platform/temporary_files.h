#pragma once

#include <string>

namespace engine {

// A fresh name beside `path` for a file that is written in full and then
// renamed over `path`: ".<name>.part-<process id>-<counter>".
std::string temporaryNameFor(const std::string& path);

// Removes the files of that naming in `directory` whose writing process has
// ended: a write cut short by a kill leaves one behind. Returns how many.
int removeStaleTemporaries(const std::string& directory);

}  // namespace engine
