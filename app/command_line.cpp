/*
 * Turns the program's arguments into a checked CommandLine, prints the usage text and loads a
 * script file under a size cap. parseCommandLine walks the arguments once and looks each up in the
 * table from flags(), whose entries check and store their own values. The first failure ends the
 * parsing. Failures come back as an empty optional with the reason in `error`, so printing it and
 * exiting are left to the caller.
 */
#include "app/command_line.h"
#include "app/character_numbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;
constexpr std::size_t kMaxPathLength = 4096;

// Screen sizes of common phones and tablets, in pixels, portrait.
const std::map<std::string, std::pair<int, int>> kPresets = {
    {"classic-phone", {640, 960}}, {"hd-phone", {720, 1280}},    {"fhd-phone", {1080, 1920}},
    {"tall-phone", {1080, 2400}},  {"tablet-3x4", {1536, 2048}}, {"tablet-10x16", {1200, 1920}},
    {"small-phone", {480, 800}},   {"square", {1000, 1000}},
};

// from_chars stops at the first character it cannot use, so `end` must also be the end of the
// text: "640px" is refused rather than read as 640. A number too large for an int is reported
// through `error`.
std::optional<int> screenSide(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinScreenSide || value > kMaxScreenSide) return std::nullopt;
  return value;
}

bool parseScreen(const std::string& text, CommandLine& options) {
  // Presets are tried before the 'x' is looked for, because names such as "tablet-3x4" contain one
  // themselves.
  if (auto preset = kPresets.find(text); preset != kPresets.end()) {
    std::tie(options.width, options.height) = preset->second;
    return true;
  }
  // The first 'x' splits the text: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
  // for the height, which screenSide refuses.
  const std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  const auto width = screenSide(std::string_view(text).substr(0, cross));
  const auto height = screenSide(std::string_view(text).substr(cross + 1));
  // Both sides are checked before either is stored, so a refused size leaves width and height as
  // they were.
  if (!width || !height) return false;
  options.width = *width;
  options.height = *height;
  return true;
}

// Reads as strictly as screenSide, with both bounds included: "007" passes as 7, while "+7" and "7
// " are refused.
std::optional<int> numberWithin(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

bool isPath(const std::string& text) { return !text.empty() && text.size() <= kMaxPathLength; }

// Only plain ASCII letters count, so a code with a region such as "pt-BR" is refused for its
// hyphen.
bool isLanguageCode(const std::string& text) {
  if (text.size() < 2 || text.size() > 8) return false;
  for (const char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// One row of the option table. A non-null valueMeaning makes the parser take the next argument as
// the value, and it is also the text shown when that value is missing or bad. A flag without one
// must therefore have an `apply` that returns true, as the message for a bad value appends
// valueMeaning.
struct Flag {
  const char* name;
  // Null for a flag without a value.
  const char* valueMeaning;
  // Receives an empty text when the flag takes no value. It may store a value before checking it,
  // since a false result discards the whole CommandLine.
  std::function<bool(const std::string& value, CommandLine& options)> apply;
};

// Built on the first call and kept from then on, so the pointer parseCommandLine takes into the
// table stays valid.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      {"--help", nullptr,
       [](const std::string&, CommandLine& o) {
         o.help = true;
         return true;
       }},
      {"-h", nullptr,
       [](const std::string&, CommandLine& o) {
         o.help = true;
         return true;
       }},
      {"--version", nullptr,
       [](const std::string&, CommandLine& o) {
         o.version = true;
         return true;
       }},
      {"--headless", nullptr,
       [](const std::string&, CommandLine& o) {
         o.headless = true;
         return true;
       }},
      {"--screen", "WIDTHxHEIGHT (64 to 8192) or a preset", parseScreen},
      {"--script", "a file name",
       [](const std::string& v, CommandLine& o) {
         o.script = v;
         return isPath(v);
       }},
      {"--out", "a directory name",
       [](const std::string& v, CommandLine& o) {
         o.outputDirectory = v;
         return isPath(v);
       }},
      {"--data", "a directory name",
       [](const std::string& v, CommandLine& o) {
         o.dataDirectory = v;
         return isPath(v);
       }},
      {"--assets", "a directory name",
       [](const std::string& v, CommandLine& o) {
         o.assetRoot = v;
         return isPath(v);
       }},
      {"--lang", "a language code of 2 to 8 letters",
       [](const std::string& v, CommandLine& o) {
         o.language = v;
         return isLanguageCode(v);
       }},
      {"--open-practice", "a character number from 1 to 150",
       [](const std::string& v, CommandLine& o) {
         const auto number = numberWithin(v, kFirstCharacterNumber, kLastCharacterNumber);
         o.practiceCharacter = number.value_or(0);
         return number.has_value();
       }},
      {"--fullscreen", nullptr,
       [](const std::string&, CommandLine& o) {
         o.fullScreen = true;
         return true;
       }},
      {"--seed", "a whole number from 0 to 18446744073709551615",
       [](const std::string& v, CommandLine& o) {
         std::uint64_t value = 0;
         // Read as an unsigned number, so "-1" is refused rather than wrapped round, and
         // 18446744073709551616, one past the largest, fails as out of range.
         const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
         if (v.empty() || error != std::errc() || end != v.data() + v.size()) return false;
         o.seed = value;
         return true;
       }},
      {"--player", "1 or 2",
       [](const std::string& v, CommandLine& o) {
         const auto number = numberWithin(v, 1, 2);
         o.player = number.value_or(1);
         return number.has_value();
       }},
  };
  return table;
}

}  // namespace

// When an option is repeated with good values, the last one stands, because each `apply`
// overwrites what the earlier one stored.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
  CommandLine options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const Flag* flag = nullptr;
    for (const Flag& candidate : flags())
      if (arg == candidate.name) flag = &candidate;
    if (!flag) {
      error = "unknown option '" + arg.substr(0, 64) + "'";
      return std::nullopt;
    }
    // For the arguments "tenarai --seed", argc is 2 and i is 1, so no value is left to read.
    if (flag->valueMeaning && i + 1 == argc) {
      error = arg + " needs " + flag->valueMeaning;
      return std::nullopt;
    }
    // Stepping i over the value keeps it from being looked up as an option: "--script --help"
    // takes "--help" as the file name.
    const std::string value = flag->valueMeaning ? argv[++i] : "";
    if (!flag->apply(value, options)) {
      error = "bad " + arg + " '" + value.substr(0, 64) + "': give " + flag->valueMeaning;
      return std::nullopt;
    }
  }
  // Checked after the loop because --script may stand on either side of --headless. Help and
  // version need no script, so they pass.
  if (options.headless && options.script.empty() && !options.help && !options.version) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  return options;
}

void printUsage(FILE* to) {
  std::fprintf(
      to,
      "usage: tenarai [--screen WIDTHxHEIGHT | --screen PRESET] [--fullscreen] [--data DIR] [--assets DIR]\n"
      "               [--lang CODE] [--seed N]\n"
      "       tenarai --headless --script FILE [--out DIR] [options above]\n"
      "  --open-practice N [--player 1|2]  open the practice page of character N (1 to 150) directly\n"
      "  --fullscreen  start full screen (F11 toggles it)\n"
      "  --seed N      seed every random choice (a headless run takes a fixed seed without it)\n"
      "presets:");
  // The map is ordered by key, so the presets print alphabetically whatever order they are written
  // in.
  for (const auto& [name, size] : kPresets)
    std::fprintf(to, " %s (%dx%d)", name.c_str(), size.first, size.second);
  std::fprintf(to, "\n  --version  print the name and version\n");
}

std::optional<std::string> readScriptFile(const std::string& path, std::string& error) {
  // Opened without blocking so that a FIFO cannot hold the start-up; the checks
  // run on the opened file, so it cannot be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    // A directory can be opened for reading without an error, so it is this test that refuses it.
    error = "not a regular file";
    ok = false;
  } else if (static_cast<std::size_t>(info.st_size) > kMaxScriptFileBytes) {
    error = "larger than " + std::to_string(kMaxScriptFileBytes) + " bytes";
    ok = false;
  }
  // Read one byte past the cap, in case the file grew after fstat.
  char buffer[4096];
  // Each pass adds at most one buffer, so the text ends no more than 4096 bytes past the cap even
  // if the file keeps growing.
  while (ok && text.size() <= kMaxScriptFileBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read before any data arrives; that is no failure, so the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (ok && text.size() > kMaxScriptFileBytes) {
    error = "larger than " + std::to_string(kMaxScriptFileBytes) + " bytes";
    ok = false;
  }
  ::close(fd);
  // Failures after the open clear `ok` instead of returning, so they too pass the close above.
  if (!ok) return std::nullopt;
  return text;
}
