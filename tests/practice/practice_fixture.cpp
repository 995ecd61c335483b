/*
 * Runs a practice page without a window and drives it with simulated time and touches, so that
 * tests can check its pixels, sounds and stored numbers. A test calls open() first, since the
 * touch and writing helpers find the page through the Director's running scene. Time moves on only
 * when a test calls advance(), and touches are given in design points that pixel() converts.
 */
#include "tests/practice/practice_fixture.h"

#include "app/first_scene.h"
#include "app/game_app.h"
#include "app/global_shared.h"
#include "app/save_data.h"
#include "engine/audio/audio.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "tests/chardata/character_files.h"

namespace practice_test {

void PracticeTest::SetUp() {
  GameTest::SetUp();
  // A global outlives a single test, so the count is reset here and does not carry over into the
  // next one.
  globalShared::goodCounter = 0;
  // Pictures take their size from the screen they are loaded on: none may outlive its screen.
  engine::ImageCache::instance().clear();
}

void PracticeTest::open(int width, int height, int character, int player,
                        const std::function<void()>& before) {
  // A test may open pages on several screens; pictures take their size from the screen they are loaded on.
  engine::ImageCache::instance().clear();
  openPracticeFirst(player, character);
  // Runs before launch, so values it stores are in place when the page starts.
  if (before) before();
  nativeApplicationInit();
  driver_ = std::make_unique<engine::HeadlessDriver>(width, height);
  ASSERT_TRUE(driver_->launch(*gameApp()));
  ASSERT_NE(detail(), nullptr);
  // Forgets sounds from the launch, so takeEffects() starts with an open page.
  engine::Audio::instance().clearRecordedCalls();
}

Detail* PracticeTest::detail() const {
  engine::Scene* scene = engine::Director::instance().runningScene();
  if (!scene) return nullptr;
  // Only direct children of the scene are searched, and the first match wins.
  for (engine::Node* child : scene->children())
    if (auto* page = dynamic_cast<Detail*>(child)) return page;
  return nullptr;
}

void PracticeTest::advance(double seconds, bool draw) {
  engine::Director& director = engine::Director::instance();
  // Rounded, because a quotient a hair under a whole number would lose a frame if truncated: 1.35
  // s at 1/60 s is 81 frames.
  const long frames = std::lround(seconds / director.frameInterval());
  for (long i = 0; i < frames; ++i) {
    if (draw) {
      director.step();
      continue;
    }
    director.scheduler().tick(director.frameInterval());
    director.actions().tick(director.frameInterval());
    // Without a drain on every undrawn frame, released objects would pile up until the loop ends.
    engine::ReleasePool::drain();
  }
}

engine::Vec2 PracticeTest::pixel(engine::Vec2 design) const {
  // Page coordinates: the page is shown smaller on screens squarer than 3:4.
  const engine::Vec2 scene = detail() ? detail()->convertToWorldSpace(design) : design;
  return engine::Director::instance().view()->designToPixels().apply(scene);
}

void PracticeTest::down(engine::Vec2 design, int id) {
  engine::Director::instance().touchBegan(id, pixel(design));
}
void PracticeTest::move(engine::Vec2 design, int id) {
  engine::Director::instance().touchMoved(id, pixel(design));
}
void PracticeTest::up(engine::Vec2 design, int id) {
  engine::Director::instance().touchEnded(id, pixel(design));
}

// Needs at least one point. The last point is sent twice, as a move and as the up; a single point
// gives a down and an up with no move.
void PracticeTest::stroke(const std::vector<engine::Vec2>& points, int id) {
  down(points.front(), id);
  for (size_t k = 1; k < points.size(); ++k) move(points[k], id);
  up(points.back(), id);
}

void PracticeTest::writeAlongCentreLines(bool backwards) {
  const auto& lines = chardata_test::centreLines().at(detail()->cumoji());
  for (const chardata_test::Line& line : lines) {
    std::vector<engine::Vec2> points;
    for (engine::Vec2 q : line) points.push_back(grid(q.x, q.y));
    // Only the direction within each stroke turns round; the strokes keep their order.
    if (backwards) std::reverse(points.begin(), points.end());
    stroke(points);
  }
}

engine::Image PracticeTest::drawFrame() {
  engine::Director::instance().drawScene();
  return engine::Director::instance().renderer()->readPixels();
}

std::vector<std::string> PracticeTest::takeEffects() {
  std::vector<std::string> names;
  for (const engine::AudioCall& call : engine::Audio::instance().recordedCalls())
    if (call.kind == engine::AudioCall::Kind::PlayEffect) names.push_back(call.name);
  engine::Audio::instance().clearRecordedCalls();
  return names;
}

int PracticeTest::stored(const std::string& key) const { return SaveData::loadInt(key); }

}  // namespace practice_test
