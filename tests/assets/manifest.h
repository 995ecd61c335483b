#pragma once

#include <string>
#include <vector>

namespace assets_test {

// One line of tests/assets/manifest.txt: a kind, its fixed fields, then the
// asset name (which may contain spaces).
struct ManifestEntry {
  std::string kind;
  std::vector<std::string> fields;
  std::string name;
  int line = 0;
};

// Reads the manifest; blank lines and lines starting with '#' are skipped.
// A line whose kind is unknown or that lacks fields is reported in `errors`.
std::vector<ManifestEntry> readManifest(const std::string& path, std::vector<std::string>* errors);

std::vector<ManifestEntry> entriesOfKind(const std::vector<ManifestEntry>& all, const std::string& kind);

}  // namespace assets_test
