/*
 * Takes the page through its states in one run on each of six screen sizes, and compares a frame
 * of each state with a stored picture. Each step starts from the state the previous one left, so
 * the order and the waits matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/image.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"
#include "tests/support/reference_image.h"

namespace {

using practice_test::PracticeTest;

// A frame against its reference, reduced and compared as the support header says.
void expectLooksLike(const engine::Image& frame, const std::string& name) {
  expectLooksLikeReference(frame,
                           std::string(TENARAI_SOURCE_DIR) + "/tests/practice/references/" + name + ".png");
}

struct Screen {
  int width, height;
};

class ReferenceScreensTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Gives each screen its own reference, such as writing_640x960.
  std::string name(const std::string& state) const {
    return state + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }
};

TEST_P(ReferenceScreensTest, EveryStateOfThePage) {
  open(GetParam().width, GetParam().height, 1, 1, [] { SaveData::saveFloat(save_keys::screenScale(), 1); });
  advance(0.6);
  expectLooksLike(drawFrame(), name("starting"));

  untilWriting();
  const auto& lines = chardata_test::centreLines().at(1);
  // The first stroke starts well off its mark, so that its mark shows once judged.
  std::vector<engine::Vec2> first;
  for (engine::Vec2 q : lines[0]) first.push_back(grid(q.x + 70, q.y));
  stroke(first);
  std::vector<engine::Vec2> second;
  for (engine::Vec2 q : lines[1]) second.push_back(grid(q.x, q.y));
  // The finger stays down while the frame is drawn, so the picture shows a half-written stroke.
  down(second.front());
  for (size_t k = 1; k < second.size() / 2; ++k) move(second[k]);
  expectLooksLike(drawFrame(), name("writing"));
  // Resumes at the index where the first loop stopped, so no point is skipped or repeated: of 9
  // points, 1 to 3 come before the picture and 4 to 8 after it.
  for (size_t k = second.size() / 2; k < second.size(); ++k) move(second[k]);
  up(second.back());
  std::vector<engine::Vec2> third;
  for (engine::Vec2 q : lines[2]) third.push_back(grid(q.x, q.y));
  stroke(third);
  drawFrame();  // the attempt picture is taken from this frame
  // Well short of the 1.35 s that untilJudged() allows; the next wait brings the total to 2.0 s,
  // past it.
  advance(0.4);
  expectLooksLike(drawFrame(), name("judging"));
  advance(1.6);  // the digits have played their animation
  expectLooksLike(drawFrame(), name("judged"));

  detail()->loadArchive(1);
  advance(0.3 + 1.0 + 0.6);
  expectLooksLike(drawFrame(), name("stored_attempt"));

  detail()->retry();
  advance(0.5);
  untilWriting();
  // Time runs on with no touch before the strokes are written, which sets this attempt apart from
  // the first.
  advance(15);
  writeAlongCentreLines();
  drawFrame();
  advance(2.0);
  expectLooksLike(drawFrame(), name("time_over"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceScreensTest,
                         ::testing::Values(Screen{640, 960}, Screen{1080, 1920}, Screen{1536, 2048},
                                           Screen{1000, 1000}, Screen{1080, 2400}, Screen{1280, 800}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an x.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
