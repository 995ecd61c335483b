/*
 * Turns the manifest text into entries, line by line: the kind is read first, the table says how
 * many fields follow it, and what remains is the name. A bad line is reported with its number and
 * left out, and reading goes on. Each returned entry therefore has the exact number of fields for
 * its kind, which callers rely on when they index them.
 */
#include "tests/assets/manifest.h"

#include <fstream>
#include <map>
#include <sstream>

namespace assets_test {

namespace {

// How many fields stand between the kind and the name.
const std::map<std::string, int> kFieldCounts = {
    {"png", 2}, {"character-png", 0}, {"mp3", 1}, {"plist", 0}, {"font", 0}, {"strings", 0},
};

}  // namespace

std::vector<ManifestEntry> readManifest(const std::string& path, std::vector<std::string>* errors) {
  std::vector<ManifestEntry> entries;
  std::ifstream in(path);
  if (!in) {
    errors->push_back("cannot read " + path);
    return entries;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    ManifestEntry entry;
    entry.line = number;
    words >> entry.kind;
    const auto known = kFieldCounts.find(entry.kind);
    if (known == kFieldCounts.end()) {
      errors->push_back("line " + std::to_string(number) + ": unknown kind '" + entry.kind + "'");
      continue;
    }
    for (int i = 0; i < known->second; ++i) {
      std::string field;
      if (words >> field) entry.fields.push_back(field);
    }
    // Takes the rest of the line, spaces included: "png 64 32 util/a b.png" gives the fields 64
    // and 32 and the name "util/a b.png".
    std::getline(words >> std::ws, entry.name);
    if (static_cast<int>(entry.fields.size()) != known->second || entry.name.empty()) {
      errors->push_back("line " + std::to_string(number) + ": expected " + std::to_string(known->second) +
                        " fields and a name");
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

std::vector<ManifestEntry> entriesOfKind(const std::vector<ManifestEntry>& all, const std::string& kind) {
  std::vector<ManifestEntry> out;
  for (const auto& e : all)
    if (e.kind == kind) out.push_back(e);
  return out;
}

}  // namespace assets_test
