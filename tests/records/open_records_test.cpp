// The record book opened from the command line in a headless session: a
// character's page first, its back key leading to the book.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "tests/engine_widgets/test_support.h"

namespace {

int run(const std::string& command) {
  const int status = std::system((command + " > /dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels differing by more than a little between two frames of one size.
int differing(const engine::Image& a, const engine::Image& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += 4)
    count += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) > 60;
  return count;
}

TEST(OpenRecordsTest, ACharactersPageOpensHeadlessAndItsBackKeyLeadsToTheBook) {
  testsupport::TempDir data("open_records_data"), out("open_records_out");
  const std::string command = std::string(TENARAI_EXECUTABLE) +
                              " --headless --screen 640x960 --open-records 12 --player 2" + " --script " +
                              TENARAI_SOURCE_DIR + "/tests/records/open_records.txt --out " +
                              out.path().string() + " --data " + data.path().string();
  ASSERT_EQ(run(command), 0) << command;
  const engine::Image page = engine::decodeImageFile(out.file("page.png"));
  const engine::Image book = engine::decodeImageFile(out.file("book.png"));
  ASSERT_EQ(page.width, 640);
  ASSERT_EQ(book.height, 960);
  // The page of an untried character is mostly paper; the book is the grid.
  EXPECT_GT(differing(page, book), 640 * 960 / 50);
}

}  // namespace
