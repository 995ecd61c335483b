/*
 * Checks the parser of the headless driver's scripts. Text with one command per line goes in; out
 * comes either a list of typed commands or no value and an error message. The table of bad scripts
 * pins whole messages, so a changed limit or wording shows up here. No script is run.
 */
#include "engine/runner/headless_driver.h"

#include <gtest/gtest.h>

namespace {

using Driver = engine::HeadlessDriver;

TEST(HeadlessScript, BadLinesAreRefusedWithTheirLineNumber) {
  // The shared end of the messages for down, move and up, which take the same arguments.
  const std::string kTouchRule = " (at most 100000 away from 0) and an optional touch id (0 or more)";
  const std::string kScreenshotRule =
      "screenshot takes one file name ending in .png, without directories, at most 128 characters";
  struct Case {
    const char* script;
    std::string error;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
      {"# comment\n\nwait\n", "line 3: wait takes one number of seconds, 0 to 86400"},
      {"wait -1", "line 1: wait takes one number of seconds, 0 to 86400"},
      {"down 10\n", "line 1: down takes X Y in screen pixels" + kTouchRule},
      {"move 1 2 3 4\n", "line 1: move takes X Y in screen pixels" + kTouchRule},
      {"up 1 nan\n", "line 1: up takes X Y in screen pixels" + kTouchRule},
      {"key home\n", "line 1: key takes 'back' or 'menu'"},
      {"screenshot ../escape.png\n", "line 1: " + kScreenshotRule},
      {"screenshot shot.jpg\n", "line 1: " + kScreenshotRule},
      {"screenshot .hidden.png\n", "line 1: " + kScreenshotRule},
      {"drag 1 2 3 4\n", "line 1: drag takes X1 Y1 X2 Y2 SECONDS (0 to 86400)"},
      // Out of range: a year of frames, a double that overflows a frame count,
      // a touch id beyond int, a coordinate beyond float.
      {"wait 1e9\n", "line 1: wait takes one number of seconds, 0 to 86400"},
      {"wait 1e300\n", "line 1: wait takes one number of seconds, 0 to 86400"},
      {"drag 0 0 1 1 86401\n", "line 1: drag takes X1 Y1 X2 Y2 SECONDS (0 to 86400)"},
      {"wait 50000\nwait 50000\n", "line 2: the script runs for more than 86400 seconds in all"},
      {"down 1 1 1e10\n", "line 1: down takes X Y in screen pixels" + kTouchRule},
      {"down 1 1 -1\n", "line 1: down takes X Y in screen pixels" + kTouchRule},
      {"up 1 1 2.5\n", "line 1: up takes X Y in screen pixels" + kTouchRule},
      {"move 1e300 1\n", "line 1: move takes X Y in screen pixels" + kTouchRule},
      {"background now\n", "line 1: background takes nothing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Driver::parse(c.script, error).has_value()) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

// Long enough to overflow the stack of a recursive matcher; refused, not crashed on.
TEST(HeadlessScript, HugeNamesAndLinesAreRefused) {
  std::string error;
  // The line has 11 + 30000 + 4 = 30015 characters, and its length is refused before the file name
  // is looked at.
  EXPECT_FALSE(Driver::parse("screenshot " + std::string(30000, 'a') + ".png\n", error).has_value());
  EXPECT_EQ(error, "line 1: longer than 1024 characters");
  // 125 letters and .png make 129 characters, one too many; the 124 letters further down make
  // exactly 128 and pass.
  EXPECT_FALSE(Driver::parse("wait 1\nscreenshot " + std::string(125, 'a') + ".png\n", error).has_value());
  EXPECT_EQ(error.rfind("line 2: screenshot takes", 0), 0u) << error;
  EXPECT_TRUE(Driver::parse("screenshot " + std::string(124, 'a') + ".png\n", error).has_value()) << error;
  // One byte more than 1 MiB. Each line is empty and harmless, so it is the size of the whole
  // script that is refused.
  EXPECT_FALSE(Driver::parse(std::string((1 << 20) + 1, '\n'), error).has_value());
}

TEST(HeadlessScript, EveryCommandParses) {
  std::string error;
  // The second line holds nothing but white space and adds no command. The touch id 2147483647 is
  // the largest 32-bit int and still allowed.
  const auto script = Driver::parse(
      "wait 0.5  # half a second\n\t\v\f \n"
      "down 10 20\nmove 11 21 2147483647\nup 12 22\n"
      "drag 0 0 100 100 0.25\nkey back\nscreenshot a-1.png\nbackground\nforeground\n",
      error);
  ASSERT_TRUE(script.has_value()) << error;
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(script->commands.size(), 9u);
  // std::get throws when the command is of another type, so these lines check the kind of command
  // as well as its values.
  EXPECT_DOUBLE_EQ(std::get<Driver::Wait>(script->commands[0]).seconds, 0.5);
  EXPECT_EQ(std::get<Driver::TouchMove>(script->commands[2]).id, 2147483647);
  EXPECT_EQ(std::get<Driver::TouchUp>(script->commands[3]).pixel, (engine::Vec2{12, 22}));
  EXPECT_EQ(std::get<Driver::Screenshot>(script->commands[6]).file, "a-1.png");
}

}  // namespace
