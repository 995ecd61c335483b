#include "app/localized_string.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace {

constexpr const char* kStringsFile = "Localizable.strings";

// Tables replaced by forgetLoadedTable stay alive: callers keep pointers into them.
std::list<std::map<std::string, std::string>>& tables() {
  static std::list<std::map<std::string, std::string>> all(1);
  return all;
}

std::map<std::string, std::string>& currentTable() { return tables().back(); }

// An oversized file is reported once per load, not on every retry.
bool& oversizeReported() {
  static bool reported = false;
  return reported;
}

const char* languageFolder() {
  return engine::Files::instance().deviceLanguage() == "ja" ? "ja.lproj" : "en.lproj";
}

// The strings file's text; empty when it is missing, empty or too large. The
// language folder is looked up directly, never added to the search paths: a
// folder left there would shadow the next language's file.
std::string readStringsFile() {
  const std::string path =
      engine::Files::instance().fullPath(std::string(languageFolder()) + "/" + kStringsFile);
  if (path.empty()) return {};
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > localized_text::kMaximumFileSize) {
    if (!oversizeReported())
      engine::log("%s is %s; texts fall back to their defaults", path.c_str(),
                  error ? error.message().c_str() : "larger than 1 MiB");
    oversizeReported() = true;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string trim(const std::string& text, const std::string& characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::vector<std::string> split(const std::string& text, const std::string& separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(trim(text.substr(start, end - start), localized_text::kTrimmed));
    start = end + 1;
  }
  return pieces;
}

namespace localized_text {

std::map<std::string, std::string> parse(const std::string& text) {
  std::map<std::string, std::string> table;
  for (const std::string& entry : split(text, ";")) {
    const std::vector<std::string> parts = split(entry, "=");
    if (parts.size() > 1) table.emplace(parts[0], parts[1]);
  }
  return table;
}

void forgetLoadedTable() {
  if (!currentTable().empty()) tables().emplace_back();
  oversizeReported() = false;
}

}  // namespace localized_text

const char* LocalizedString(const char* key, const char* fallback) {
  auto& table = currentTable();
  if (table.empty()) {
    const std::string text = readStringsFile();
    if (text.empty()) return fallback;
    table = localized_text::parse(text);
  }
  if (!key) return fallback;
  const auto found = table.find(key);
  return found == table.end() ? fallback : found->second.c_str();
}
