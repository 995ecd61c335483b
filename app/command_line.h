#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/runner/headless_script.h"

// What the `tenarai` command line asks for. Every value has been checked; an
// option not given keeps the default below.
struct CommandLine {
  int width = 540, height = 960;
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string script;
  std::string outputDirectory = ".";
  std::optional<std::string> dataDirectory;
  std::optional<std::string> assetRoot;
  std::optional<std::string> language;
  // --open-practice: the character whose practice page opens first; 0 for the splash.
  int practiceCharacter = 0;
  int player = 1;
  bool fullScreen = false;
  // --seed: every random choice follows from it; a headless run without it
  // takes a fixed seed, a window a fresh one.
  std::optional<std::uint64_t> seed;
};

// The options in `argv`, or nothing with the one message to show in `error`
// (the caller exits with status 2).
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);

void printUsage(FILE* to);

// Larger than this, a script is refused unread.
inline constexpr std::size_t kMaxScriptFileBytes = engine::HeadlessScriptLimits::kMaxBytes;

// The text of a script file: a readable regular file of at most
// kMaxScriptFileBytes. Nothing, with the reason in `error`, otherwise.
std::optional<std::string> readScriptFile(const std::string& path, std::string& error);
