// Desktop entry point: a window with the mouse as a finger, or a scripted
// headless session that writes screenshots.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_app.h"
#include "engine/platform/files.h"
#include "engine/runner/desktop_runner.h"
#include "engine/runner/headless_driver.h"

namespace {

struct Options {
  int width = 540, height = 960;
  bool headless = false;
  std::string script;
  std::string outputDirectory = ".";
};

// Screen sizes of common phones and tablets, in pixels, portrait.
const std::map<std::string, std::pair<int, int>> kPresets = {
    {"classic-phone", {640, 960}}, {"hd-phone", {720, 1280}},    {"fhd-phone", {1080, 1920}},
    {"tall-phone", {1080, 2400}},  {"tablet-3x4", {1536, 2048}}, {"tablet-10x16", {1200, 1920}},
    {"small-phone", {480, 800}},   {"square", {1000, 1000}},
};

void usage(FILE* to) {
  std::fprintf(
      to,
      "usage: tenarai [--screen WIDTHxHEIGHT | --screen PRESET] [--data DIR] [--assets DIR] [--lang CODE]\n"
      "       tenarai --headless --script FILE [--out DIR] [options above]\n"
      "presets:");
  for (const auto& [name, size] : kPresets)
    std::fprintf(to, " %s (%dx%d)", name.c_str(), size.first, size.second);
  std::fprintf(to, "\n");
}

bool parseScreen(const std::string& text, Options& options) {
  if (auto preset = kPresets.find(text); preset != kPresets.end()) {
    std::tie(options.width, options.height) = preset->second;
    return true;
  }
  int width = 0, height = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2) return false;
  if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
  options.width = width;
  options.height = height;
  return true;
}

std::string readWhole(const std::string& path, bool& ok) {
  FILE* file = std::fopen(path.c_str(), "rb");
  ok = file != nullptr;
  if (!file) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  engine::Files& files = engine::Files::instance();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--screen" && hasValue) {
      if (!parseScreen(argv[++i], options)) {
        std::fprintf(stderr, "tenarai: bad screen '%s': give WIDTHxHEIGHT (64 to 8192) or a preset\n",
                     argv[i]);
        return 2;
      }
    } else if (arg == "--script" && hasValue) {
      options.script = argv[++i];
    } else if (arg == "--out" && hasValue) {
      options.outputDirectory = argv[++i];
    } else if (arg == "--data" && hasValue) {
      files.setWritableDirectory(argv[++i]);
    } else if (arg == "--assets" && hasValue) {
      files.setAssetRoot(argv[++i]);
    } else if (arg == "--lang" && hasValue) {
      files.setDeviceLanguage(argv[++i]);
    } else {
      std::fprintf(stderr, "tenarai: unknown or incomplete option '%s'\n", arg.c_str());
      usage(stderr);
      return 2;
    }
  }

  if (!options.headless) {
    if (!engine::displayAvailable()) {
      std::fprintf(stderr, "tenarai: no display found; set DISPLAY or run with --headless --script FILE\n");
      return 2;
    }
    nativeApplicationInit();
    return engine::runInWindow(*gameApp(), {"Tenarai", options.width, options.height});
  }

  if (options.script.empty()) {
    std::fprintf(stderr, "tenarai: --headless needs --script FILE\n");
    return 2;
  }
  bool readable = false;
  const std::string text = readWhole(options.script, readable);
  if (!readable) {
    std::fprintf(stderr, "tenarai: cannot read script %s: %s\n", options.script.c_str(),
                 std::strerror(errno));
    return 2;
  }
  std::string error;
  const auto script = engine::HeadlessDriver::parse(text, error);
  if (!script) {
    std::fprintf(stderr, "tenarai: %s: %s\n", options.script.c_str(), error.c_str());
    return 2;
  }
  std::error_code ignored;
  std::filesystem::create_directories(options.outputDirectory, ignored);

  nativeApplicationInit();
  engine::HeadlessDriver driver(options.width, options.height);
  if (!driver.launch(*gameApp())) {
    std::fprintf(stderr, "tenarai: the game did not start\n");
    return 1;
  }
  return driver.run(*script, options.outputDirectory) ? 0 : 1;
}
