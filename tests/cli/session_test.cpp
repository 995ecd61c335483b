// The executable as a newcomer runs it: a scripted headless session, and a
// start without a display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/engine_widgets/test_support.h"
#include "tests/support/reference_image.h"

namespace {

const std::string kSource = TENARAI_SOURCE_DIR;

// The status stays -1 when the command could not be started or did not exit normally, which
// matches no exit code the tests expect.
struct Finished {
  int status = -1;
  std::string output;
};

// Runs a shell command line; its standard output and error together.
Finished run(const std::string& command) {
  Finished result;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  // The pipe has been read to its end by now, so the child cannot block on a full pipe while
  // pclose waits for it.
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CommandLineTest, AScriptedSessionWritesTheScreenItShows) {
  testsupport::TempDir out("cli_session");
  const Finished session = run(
      std::string("'") + TENARAI_EXECUTABLE + "' --headless --screen fhd-phone --data '" + out.file("data") +
      "' --script '" + kSource + "/tests/cli/session.txt' --out '" + out.path().string() + "'");
  ASSERT_EQ(session.status, 0) << session.output;
  EXPECT_EQ(session.output, "") << "a clean session prints nothing";
  const engine::Image screenshot = engine::decodeImageFile(out.file("session.png"));
  ASSERT_EQ(screenshot.width, 1080);
  ASSERT_EQ(screenshot.height, 1920);
  // Each 4 x 4 block averaged into one pixel: a reference small enough to keep.
  expectMatchesReference(averaged(screenshot, 4), kSource + "/tests/cli/reference/session_270x480.png");
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stamps of the judgement, the strip and the menu, and the particles, all
// follow the run's seed: one script gives the same bytes run after run.
TEST(CommandLineTest, TheSameScriptGivesTheSameScreenshotsOnEveryRun) {
  const std::vector<std::string> shots = {"first_judged.png", "menu_one.png", "second_judged.png",
                                          "menu_two.png"};
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 3; ++i) {
    testsupport::TempDir out("cli_same_pixels");
    const Finished session =
        run(std::string("'") + TENARAI_EXECUTABLE +
            "' --headless --screen classic-phone --open-practice 1 --data '" + out.file("data") +
            "' --script '" + kSource + "/tests/cli/same_pixels.txt' --out '" + out.path().string() + "'");
    ASSERT_EQ(session.status, 0) << session.output;
    std::vector<std::string>& files = runs.emplace_back();
    for (const std::string& shot : shots) {
      files.push_back(contentsOf(out.file(shot)));
      ASSERT_FALSE(files.back().empty()) << shot << " missing";
    }
  }
  for (std::size_t r = 1; r < runs.size(); ++r)
    for (std::size_t k = 0; k < shots.size(); ++k)
      EXPECT_TRUE(runs[r][k] == runs[0][k]) << shots[k] << " differs in run " << r + 1;
}

TEST(CommandLineTest, WithoutADisplayItSaysSoInOneLine) {
  // Removing these variables lets the test find no display even when it is run from a desktop
  // session.
  const Finished start =
      run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER '") +
          TENARAI_EXECUTABLE + "'");
  EXPECT_EQ(start.status, 2);
  EXPECT_NE(start.output.find("no display found"), std::string::npos) << start.output;
  EXPECT_EQ(std::count(start.output.begin(), start.output.end(), '\n'), 1) << start.output;
}

}  // namespace
