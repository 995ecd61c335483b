#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/render/pending_writes.h"
#include "engine/render/png_codec.h"
#include "engine/text/label.h"
#include "tests/chardata/character_files.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;
namespace keys = save_keys;

struct Screen {
  int width, height;
  float contentScale;  // pixels per design point
};
const Screen kScreens[] = {{640, 960, 2.0f}, {1080, 1920, 2.0f / (270.0f / 320)}, {1536, 2048, 2.0f}};

class EndToEndTest : public PracticeTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void openWithScale(int character) {
    // The title stores the screen ratio before any page is opened; the container picture spans the
    // visible width on these screens.
    open(GetParam().width, GetParam().height, character, 1,
         [] { SaveData::saveFloat(keys::screenScale(), 1); });
  }
};

// Frames after the last stroke at which each step of the judgement was first seen.
struct Timeline {
  int particles = -1, thumbnail = -1, digits = -1, released = -1;
};

TEST_P(EndToEndTest, WholeAttemptsAlongTheCentreLines) {
  for (int character : {1, 51, 101}) {  // あ, a kanji, ア
    SCOPED_TRACE("character " + std::to_string(character));
    openWithScale(character);
    const int strokes = static_cast<int>(chardata_test::centreLines().at(character).size());
    advance(0.3 + 0.5 + 1 / 60.0);
    ASSERT_TRUE(detail()->modelPlayer()->isPlaying());  // a first visit
    tapPaper();
    advance(1.0);
    EXPECT_EQ(detail()->parts()->getTimeLbl()->string(), std::to_string(5 * strokes - 1));
    takeEffects();
    writeAlongCentreLines();
    EXPECT_EQ(detail()->grade(), 1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"stamp.mp3"});

    // Every record of the attempt.
    const int score = detail()->score();
    EXPECT_EQ(stored(keys::attemptScore(1, character, 1)), score);
    EXPECT_EQ(stored(keys::attemptCount(1, character)), 1);
    EXPECT_EQ(stored(keys::bestScore(1, character)), score);
    for (int i = 0; i < strokes; ++i)
      for (int end = 1; end <= 2; ++end)
        EXPECT_EQ(stored(keys::miss(1, character, i, end, 1)),
                  stored(keys::missInProgress(1, character, i, end)));
    const int extras = detail()->checkTotal() - 2 * strokes;
    int passed = 0;
    for (int j = 0; j < extras; ++j) passed += stored(keys::check(1, character, j, 1));
    EXPECT_EQ(passed, detail()->goodPoints());

    // The picture: what the canvas showed, upside down, at the size of the screen case.
    const engine::Image ink = detail()->canvas()->inkTarget()->readPixels();  // bottom row first
    engine::Director::instance().drawScene();
    const std::string path =
        engine::Files::instance().writableDirectory() + "paper1_" + std::to_string(character) + "_1.png";
    engine::PendingWrites::waitFor(path);
    const engine::Image picture = engine::decodeImageFile(path);
    const engine::Size size = detail()->canvas()->pictureSize();
    ASSERT_EQ(picture.width, std::lround(size.width * GetParam().contentScale));
    ASSERT_EQ(picture.height, std::lround(size.height * GetParam().contentScale));
    // Centred in the picture; the picture's rows run from the ink's bottom row.
    const int offsetX = (picture.width - ink.width) / 2;
    const int offsetY = picture.height - ink.height - (picture.height - ink.height) / 2;
    // Where the screen's pixels per point are not whole, the copy may fall up to two pixels aside.
    constexpr int kSlack = 2;
    const auto agrees = [&](int x, int y) {
      const std::uint8_t* a = ink.at(x, y);
      for (int dy = -kSlack; dy <= kSlack; ++dy)
        for (int dx = -kSlack; dx <= kSlack; ++dx) {
          const int px = x + offsetX + dx, py = y + offsetY + dy;
          if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
          const std::uint8_t* b = picture.at(px, py);
          // Edge pixels blend toward the picture's white clear colour; their coverage must still agree.
          if (std::abs(a[3] - b[3]) <= 8 && (a[3] < 255 || std::abs(a[0] - b[0]) <= 24)) return true;
        }
      return false;
    };
    int differing = 0, inked = 0;
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x) {
        inked += ink.at(x, y)[3] > 128;
        differing += !agrees(x, y);
      }
    EXPECT_GT(inked, 1000);
    // At 2.37 pixels a point the copy resamples the ink: a few edge pixels change their coverage.
    EXPECT_LE(differing, inked / 100);

    // The steps of the judgement, frame by frame.
    Timeline seen;
    engine::Node* stamp = detail()->childByTag(Detail::kStampTag);
    ASSERT_NE(stamp, nullptr);
    float lastRotation = stamp->rotation();
    for (int frame = 1; frame <= 84; ++frame) {
      advance(1 / 60.0);
      EXPECT_GE(stamp->rotation(), lastRotation);
      lastRotation = stamp->rotation();
      if (seen.particles < 0 && detail()->childByTag(Detail::kParticlesTag)) seen.particles = frame;
      if (seen.thumbnail < 0 && detail()->archiveStrip()->thumbnailCount() == 1) seen.thumbnail = frame;
      if (seen.digits < 0 && detail()->childByTag(Detail::kOnesTag)) seen.digits = frame;
      if (seen.released < 0 && !detail()->isBusy() && !detail()->parts()->isHolding()) seen.released = frame;
    }
    EXPECT_EQ(seen.particles, 18);
    EXPECT_EQ(seen.thumbnail, 60);
    EXPECT_EQ(seen.digits, 78);
    EXPECT_EQ(seen.released, 78);
    EXPECT_FLOAT_EQ(stamp->rotation(), 90);
    EXPECT_FLOAT_EQ(stamp->scaleX(), 0.3f);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"evaluate1.mp3"});
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EndToEndTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
