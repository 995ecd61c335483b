#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The game's few texts in the device's language, from "ja.lproj" for a
// Japanese device and "en.lproj" for any other, each holding a
// "Localizable.strings" file of `key = value;` entries. The folder is found
// under the asset root or a search path; it is not added to the search paths.
//
// Returns the value for `key`, or `fallback` (which may be null) when the key
// is absent or no strings file was found; a failed load is tried again on the
// next call. Returned texts stay valid until the process ends. Main thread only.
const char* LocalizedString(const char* key, const char* fallback = nullptr);

// The pieces of `text` between any of the `separators`, each trimmed of the
// strings-file blanks and quotes. A piece that is empty before trimming is left
// out; a piece of blanks or quotes alone becomes an empty text.
std::vector<std::string> split(const std::string& text, const std::string& separators);

// `text` without leading and trailing characters from `characters`.
std::string trim(const std::string& text, const std::string& characters);

namespace localized_text {

// What entries and their parts are trimmed of.
inline const std::string kTrimmed = std::string(" \t\v\r\n\"'");

// Strings files larger than this are not strings files of the game; they are
// refused rather than read into memory.
inline constexpr std::size_t kMaximumFileSize = 1 << 20;

// The table a strings file defines; the first of two entries with one key wins.
std::map<std::string, std::string> parse(const std::string& text);

// Drops the loaded table so that the next lookup loads the strings file of the
// device language in force then. Texts returned before stay valid.
void forgetLoadedTable();

}  // namespace localized_text
