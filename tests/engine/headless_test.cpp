#include "engine/runner/headless_driver.h"

#include <gtest/gtest.h>

namespace {

using Driver = engine::HeadlessDriver;

TEST(HeadlessScript, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
      {"# comment\n\nwait\n", "line 3: wait takes one number of seconds, 0 or more"},
      {"wait -1", "line 1: wait takes one number of seconds, 0 or more"},
      {"down 10\n", "line 1: down takes X Y in screen pixels and an optional touch id"},
      {"move 1 2 3 4\n", "line 1: move takes X Y in screen pixels and an optional touch id"},
      {"up 1 nan\n", "line 1: up takes X Y in screen pixels and an optional touch id"},
      {"key home\n", "line 1: key takes 'back' or 'menu'"},
      {"screenshot ../escape.png\n",
       "line 1: screenshot takes one file name ending in .png, without directories"},
      {"screenshot shot.jpg\n", "line 1: screenshot takes one file name ending in .png, without directories"},
      {"drag 1 2 3 4\n", "line 1: drag takes X1 Y1 X2 Y2 SECONDS"},
      {"background now\n", "line 1: background takes nothing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Driver::parse(c.script, error).has_value()) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST(HeadlessScript, EveryCommandParses) {
  std::string error;
  const auto script = Driver::parse(
      "wait 0.5  # half a second\n"
      "down 10 20\nmove 11 21 1\nup 12 22\n"
      "drag 0 0 100 100 0.25\nkey back\nscreenshot a-1.png\nbackground\nforeground\n",
      error);
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->commands.size(), 9u);
  EXPECT_DOUBLE_EQ(std::get<Driver::Wait>(script->commands[0]).seconds, 0.5);
  EXPECT_EQ(std::get<Driver::TouchMove>(script->commands[2]).id, 1);
  EXPECT_EQ(std::get<Driver::TouchUp>(script->commands[3]).pixel, (engine::Vec2{12, 22}));
  EXPECT_EQ(std::get<Driver::Screenshot>(script->commands[6]).file, "a-1.png");
}

}  // namespace
