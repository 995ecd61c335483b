/*
 * Checks that command-line arguments become options and that script files are read within a size
 * cap. Both functions under test return an empty optional on failure and put the reason in the
 * caller's error string, so the refusal tests compare that text word for word and a reworded
 * message must be changed here too. The argument tests go through one helper that builds the
 * argument array; the script test works on real files in a temporary directory.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Takes the list by value, so putting the program name in front leaves the caller's table as it
// was. No null pointer follows the last argument: the count is the only end the parser is given.
std::optional<CommandLine> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "tenarai");
  return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, BadFlagsGetOneMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Several values sit just past a limit: 63 is one below the smallest side, and
  // 18446744073709551616 is 2^64, one more than 64 unsigned bits hold. Others have a good start
  // and a bad tail, such as "7x" and "640x960x", so a parser that stops at the first odd character
  // fails here.
  const Case cases[] = {
      // 4294967360 wraps to 64 in a 32-bit scan.
      {{"--screen", "4294967360x640"},
       "bad --screen '4294967360x640': give WIDTHxHEIGHT (64 to 8192) or a preset"},
      {{"--screen", "63x640"}, "bad --screen '63x640': give WIDTHxHEIGHT (64 to 8192) or a preset"},
      {{"--screen", "640x960x"}, "bad --screen '640x960x': give WIDTHxHEIGHT (64 to 8192) or a preset"},
      {{"--screen", "+640x960"}, "bad --screen '+640x960': give WIDTHxHEIGHT (64 to 8192) or a preset"},
      {{"--screen"}, "--screen needs WIDTHxHEIGHT (64 to 8192) or a preset"},
      {{"--lang", "ja_JP.UTF-8"}, "bad --lang 'ja_JP.UTF-8': give a language code of 2 to 8 letters"},
      {{"--data", ""}, "bad --data '': give a directory name"},
      {{"--seed", "-1"}, "bad --seed '-1': give a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"},
       "bad --seed '18446744073709551616': give a whole number from 0 to 18446744073709551615"},
      {{"--seed", "7x"}, "bad --seed '7x': give a whole number from 0 to 18446744073709551615"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"--headless"}, "--headless needs --script FILE"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the previous one cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(parse(c.args, error).has_value()) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, GoodFlagsAreTaken) {
  std::string error;
  // 8192x64 tries the largest and the smallest allowed side in one go.
  const auto options = parse(
      {"--headless", "--script", "s.txt", "--screen", "8192x64", "--data", "d", "--lang", "ja", "--out", "o"},
      error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_EQ(options->width, 8192);
  EXPECT_EQ(options->height, 64);
  EXPECT_EQ(options->script, "s.txt");
  EXPECT_EQ(options->dataDirectory, "d");
  EXPECT_EQ(options->language, "ja");
  EXPECT_EQ(options->outputDirectory, "o");
  ASSERT_TRUE(parse({"--screen", "tablet-3x4"}, error).has_value());
  EXPECT_EQ(parse({"--screen", "tablet-3x4"}, error)->width, 1536);
  EXPECT_FALSE(options->fullScreen);
  EXPECT_FALSE(options->seed.has_value()) << "no seed given: the run picks its own";
  const auto window = parse({"--fullscreen", "--seed", "18446744073709551615"}, error);
  ASSERT_TRUE(window.has_value()) << error;
  EXPECT_TRUE(window->fullScreen);
  EXPECT_EQ(window->seed, 18446744073709551615u);
}

TEST(CommandLine, ScriptFilesMustBeSmallRegularFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("tenarai-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream is closed at the end of its statement, so the bytes are on file before the
  // path is returned.
  const auto file = [&](const char* name, std::size_t bytes) {
    std::ofstream(dir / name) << std::string(bytes, '\n');
    return (dir / name).string();
  };
  std::string error;
  EXPECT_EQ(readScriptFile(file("ok.txt", 10), error), std::string(10, '\n'));
  EXPECT_EQ(readScriptFile(file("at-cap.txt", kMaxScriptFileBytes), error)->size(), kMaxScriptFileBytes);
  struct Case {
    std::string path;
    const char* error;
  };
  // The big file is one byte over the cap, the pair to the file of exactly that size accepted
  // above.
  const Case cases[] = {
      {dir.string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {file("big.txt", kMaxScriptFileBytes + 1), "larger than 1048576 bytes"},
      {(dir / "missing").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(readScriptFile(c.path, error).has_value()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
