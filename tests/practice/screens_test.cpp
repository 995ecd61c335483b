#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/image.h"
#include "engine/render/png_codec.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;

// References are about 160 pixels wide, whatever the screen, in sixteen levels a channel.
constexpr int kReferenceWidth = 160;

engine::Image shrunk(const engine::Image& frame) {
  const int kShrink = std::max(1, frame.width / kReferenceWidth);
  engine::Image small(frame.width / kShrink, frame.height / kShrink);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < kShrink; ++dy)
          for (int dx = 0; dx < kShrink; ++dx) sum += frame.at(x * kShrink + dx, y * kShrink + dy)[c];
        // Sixteen levels a channel keep the paper's grain from filling the file.
        small.at(x, y)[c] =
            c == 3 ? 255 : static_cast<std::uint8_t>(((sum / (kShrink * kShrink)) & 0xF0) | 0x08);
      }
  return small;
}

// A frame, shrunk, against its committed reference; within a small tolerance so that a change of
// renderer only asks for the references to be written again (TENARAI_UPDATE_REFERENCES=1).
void expectLooksLike(const engine::Image& frame, const std::string& name) {
  const std::string path = std::string(TENARAI_SOURCE_DIR) + "/tests/practice/references/" + name + ".png";
  const engine::Image small = shrunk(frame);
  // Full frames to look at, left in a folder of one's choosing.
  if (const char* folder = std::getenv("TENARAI_FULL_FRAMES")) {
    const auto png = engine::encodePng(frame);
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  if (std::getenv("TENARAI_UPDATE_REFERENCES")) {
    const auto png = engine::encodePng(small);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const engine::Image reference = engine::decodeImageFile(path);
  ASSERT_FALSE(reference.empty()) << "missing reference " << path;
  ASSERT_EQ(reference.width, small.width) << name;
  ASSERT_EQ(reference.height, small.height) << name;
  int differing = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(small.at(x, y)[c] - reference.at(x, y)[c]) > 16) {  // one level
          ++differing;
          break;
        }
  EXPECT_LE(differing, small.width * small.height / 200) << name << " differs from its reference";
}

struct Screen {
  int width, height;
};

class ReferenceScreensTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {
 protected:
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
  down(second.front());
  for (size_t k = 1; k < second.size() / 2; ++k) move(second[k]);
  expectLooksLike(drawFrame(), name("writing"));
  for (size_t k = second.size() / 2; k < second.size(); ++k) move(second[k]);
  up(second.back());
  std::vector<engine::Vec2> third;
  for (engine::Vec2 q : lines[2]) third.push_back(grid(q.x, q.y));
  stroke(third);
  drawFrame();  // the attempt picture is taken from this frame
  advance(0.4);
  expectLooksLike(drawFrame(), name("judging"));
  advance(1.6);  // the digits have played their animation
  expectLooksLike(drawFrame(), name("judged"));

  detail()->loadArchive(1);
  advance(0.3 + 0.5 + 1.0 + 0.6);  // slid in, replayed, the digits played
  expectLooksLike(drawFrame(), name("stored_attempt"));

  detail()->retry();
  advance(0.5);
  untilWriting();
  advance(15);
  writeAlongCentreLines();
  drawFrame();
  advance(2.0);
  expectLooksLike(drawFrame(), name("time_over"));
}

// The model half-way through a first visit, where a missed start is marked on the next attempt, and a
// stored attempt half-way through its replay.
TEST_P(ReferenceScreensTest, TheModelTheStartMarkerAndAReplay) {
  open(GetParam().width, GetParam().height, 1, 1, [] { SaveData::saveFloat(save_keys::screenScale(), 1); });
  advance(0.3 + 1.0);
  ModelPlayer* model = detail()->modelPlayer();
  ASSERT_TRUE(model->isPlaying());
  advance(model->timeline().startOf(2) + 0.4 - model->clock());
  expectLooksLike(drawFrame(), name("model_playing"));
  tapPaper();

  // The second stroke starts well off its mark; every stroke takes a frame a point, as a finger would.
  const auto& lines = chardata_test::centreLines().at(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float shift = i == 1 ? 80 : 0;
    down(grid(lines[i].front().x + shift, lines[i].front().y));
    for (std::size_t k = 1; k < lines[i].size(); ++k) {
      advance(1 / 60.0);
      move(grid(lines[i][k].x, lines[i][k].y));
    }
    up(grid(lines[i].back().x, lines[i].back().y));
  }
  drawFrame();
  untilJudged();
  advance(1.0);

  detail()->retry();
  advance(0.5);
  untilWriting();
  std::vector<engine::Vec2> first;
  for (engine::Vec2 q : lines[0]) first.push_back(grid(q.x, q.y));
  stroke(first);
  ASSERT_EQ(detail()->startMarker()->shownStroke(), 1);
  expectLooksLike(drawFrame(), name("start_marker"));

  detail()->loadArchive(1);
  advance(0.3 + 0.5 + 1.2);
  ASSERT_TRUE(detail()->isReplaying());
  expectLooksLike(drawFrame(), name("replaying"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceScreensTest,
                         ::testing::Values(Screen{640, 960}, Screen{1080, 1920}, Screen{1536, 2048},
                                           Screen{1000, 1000}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
