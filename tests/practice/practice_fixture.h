#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/runner/headless_driver.h"
#include "practice/detail.h"
#include "tests/support/game_test.h"

namespace practice_test {

// A practice page running headless on a screen of the given pixels, with its
// store and pictures in a folder of its own.
class PracticeTest : public testsupport::GameTest<> {
 protected:
  void SetUp() override;

  // Opens the page of `character` for player 1 (or 2); `before` may fill the store first.
  void open(int width, int height, int character, int player = 1, const std::function<void()>& before = {});
  Detail* detail() const;
  // Time passes in 1/60 s frames; drawn or not.
  void advance(double seconds, bool draw = false);
  // From the page appearing to the moment tracing opens.
  void untilWriting() { advance(1.35); }
  // From the end of the last stroke to the Judged state.
  void untilJudged() { advance(1.35); }

  // Touches in design points.
  engine::Vec2 pixel(engine::Vec2 design) const;
  void down(engine::Vec2 design, int id = 0);
  void move(engine::Vec2 design, int id = 0);
  void up(engine::Vec2 design, int id = 0);
  // One stroke through design points: down at the first, a move to each, up at the last.
  void stroke(const std::vector<engine::Vec2>& points, int id = 0);
  // A whole attempt along the character's own centre lines, each stroke backwards if asked.
  void writeAlongCentreLines(bool backwards = false);
  engine::Vec2 grid(double qx, double qy) const { return detail()->geometry().gridPoint(qx, qy); }

  // Draws a frame and reads it back.
  engine::Image drawFrame();
  // Names of the effects played since the page opened (or the last call), in order.
  std::vector<std::string> takeEffects();
  int stored(const std::string& key) const;

  std::filesystem::path dataDirectory() const { return writable_.path(); }
  // What the page asked of the host, in order.
  std::vector<std::string>& hostCalls = host_.calls;

 private:
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace practice_test
