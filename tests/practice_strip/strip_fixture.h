#pragma once

#include <string>

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/screen_fit.h"
#include "engine/render/image.h"
#include "engine/render/png_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/game_test.h"

// The engine on a chosen screen with the game's own pictures and sounds, a
// fresh store and writable directory, and silent, recorded audio; the store
// names one player and character.
class StripTest : public testsupport::GameTest<EngineTest> {
 protected:
  static constexpr int kPlayer = 1;
  static constexpr int kCharacter = 12;

  void SetUp() override {
    GameTest::SetUp();
    SaveData::saveInt(save_keys::player(), kPlayer);
    SaveData::saveInt(save_keys::character(), kCharacter);
  }

  static ScreenFit fit() { return ScreenFit::current(); }

  static std::string paperName(int attempt) {
    // Attempt 3 gives "paper1_12_3.png".
    return "paper" + std::to_string(kPlayer) + "_" + std::to_string(kCharacter) + "_" +
           std::to_string(attempt) + ".png";
  }
  std::string paperPath(int attempt) const { return writable_.file(paperName(attempt)); }

  // An attempt picture of `size` pixels: transparent, with a square of ink in
  // the middle, written upside down as the game stores it.
  void writePaper(int attempt, engine::Color4 ink, int size = 64) const {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        std::uint8_t* p = image.at(x, y);
        // With size 64 the ink covers pixels 16 to 47 in both directions; the upper bound is
        // exclusive.
        const bool inked = x >= size / 4 && x < size * 3 / 4 && y >= size / 4 && y < size * 3 / 4;
        p[0] = inked ? ink.r : 255, p[1] = inked ? ink.g : 255, p[2] = inked ? ink.b : 255;
        p[3] = inked ? ink.a : 0;
      }
    const auto png = engine::encodePng(image, true);
    writable_.write(paperName(attempt), std::string(png.begin(), png.end()));
  }
  void storeAttempt(int attempt, int score) const {
    SaveData::saveInt(save_keys::attemptScore(kPlayer, kCharacter, attempt), score);
    // The count becomes this attempt's number, so store attempts in rising order: 2 after 3 would
    // lower the count to 2.
    SaveData::saveInt(save_keys::attemptCount(kPlayer, kCharacter), attempt);
  }

  static engine::Vec2 pixel(engine::Vec2 design) { return director().view()->designToPixels().apply(design); }
};
