// A headless run that draws only the frames something reads gives the same
// results as one that draws every frame.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/runner/headless_driver.h"
#include "engine/sprite/render_target.h"
#include "engine/sprite/sprite.h"
#include "tests/engine_widgets/test_support.h"

namespace {

// A small drawing game: a turning, fading picture, a paper that a finger inks,
// a saved picture of the paper when the finger lifts, and a record of what
// the scene saw each second.
class InkApp : public engine::Application {
 public:
  std::vector<std::string> records;

  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    director.view()->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    // The driver's 640 by 960 view has the same 2:3 shape as the 320 by 480 design, so a visible
    // width of 320 gives a factor of 2.0f / 1 = 2.
    director.setContentScaleFactor(2.0f / (director.visibleSize().width / 320));
    engine::Files::instance().setAssetRoot(std::string(TENARAI_SOURCE_DIR) + "/tests/engine/fixtures");
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create({230, 220, 200, 255}), -1);
    engine::Sprite* marker = engine::Sprite::create("marker.png");
    marker->setPosition(160, 380);
    marker->runAction(engine::RotateTo::create(3, 250));
    scene->addChild(marker);
    paper_ = engine::RenderTarget::create({200, 200});
    paper_->setPosition(160, 180);
    scene->addChild(paper_);
    auto* listener = engine::create<engine::TouchListener>();
    // ink returns nothing; the comma runs it first and then yields true, so the touch is claimed
    // and its moves and end arrive here too.
    listener->onBegan = [this](const engine::Touch& touch) { return ink(touch), true; };
    listener->onMoved = [this](const engine::Touch& touch) { ink(touch); };
    // The counter goes up inside the file name, so the first stroke saves ink1.png and the record
    // below it reads "stroke 1".
    listener->onEnded = [this](const engine::Touch&) {
      paper_->saveToFile("ink" + std::to_string(++strokes_) + ".png");
      records.push_back("stroke " + std::to_string(strokes_));
    };
    director.events().addTouchListener(listener, scene);
    scene->schedule(
        [this, marker](float) {
          // Frame number and rotation both go into the record, so a skipped frame must still be
          // counted and must still advance the action.
          records.push_back("t " + std::to_string(engine::Director::instance().frameCount()) + " rotation " +
                            std::to_string(marker->rotation()));
        },
        1.0f, "record");
    director.runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
  void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }

 private:
  // Shifts the touch from scene to paper coordinates, taking position() as the paper's middle:
  // with the paper at (160, 180) and 200 wide, a touch at (110, 200) lands at (50, 120).
  void ink(const engine::Touch& touch) {
    engine::Sprite* dot = engine::Sprite::create("marker.png");
    dot->setScale(0.25f);
    // Partly transparent dots add up where they overlap, so a lost or repeated dot changes the
    // saved pixels.
    dot->setOpacity(160);
    const engine::Vec2 local = touch.location - paper_->position() +
                               engine::Vec2{paper_->contentSize().width, paper_->contentSize().height} * 0.5f;
    dot->setPosition(local);
    paper_->begin();
    paper_->drawNode(dot);
    paper_->end();
  }

  engine::RenderTarget* paper_ = nullptr;
  int strokes_ = 0;
};

// A file that cannot be opened gives an empty string, which the test checks for.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What one run leaves behind. secondInk holds ink3.png, from the third stroke; the middle stroke
// is compared through its record.
struct Outcome {
  std::vector<std::string> records;
  std::string firstInk, secondInk, screenshot;
};

Outcome play(bool drawEveryFrame) {
  testsupport::TempDir dir("draw-skipping");
  // Ink pictures are saved under bare names, so this directory must be the one they are read from
  // below.
  engine::Files::instance().setWritableDirectory(dir.path().string() + "/");
  std::string error;
  const auto script = engine::HeadlessDriver::parse(
      "wait 0.75\n"
      "drag 100 500 500 700 0.5\n"
      "wait 1.2\n"
      "down 300 300\nmove 320 340\nup 340 380\n"
      "background\nwait 0.5\nforeground\n"
      "drag 500 400 150 650 0.3\n"
      "wait 0.4\n"
      "screenshot final.png\n",
      error);
  EXPECT_TRUE(script) << error;
  Outcome outcome;
  {
    // The inner block ends the driver and then the app before the shared singletons are reset; the
    // records are copied out while the app still exists.
    InkApp app;
    engine::HeadlessDriver driver(640, 960);
    driver.setDrawEveryFrame(drawEveryFrame);
    EXPECT_TRUE(driver.launch(app));
    EXPECT_TRUE(driver.run(*script, dir.path().string()));
    // Saved pictures may still be waiting to be written, so the files are read after this wait.
    engine::PendingWrites::instance().waitForAll();
    outcome.records = app.records;
  }
  // The cache and the director outlive a run; resetting them keeps the first run's pictures and
  // view out of the second.
  engine::ImageCache::instance().clear();
  engine::Director::instance().setView(nullptr);
  outcome.firstInk = fileText(dir.file("ink1.png"));
  outcome.secondInk = fileText(dir.file("ink3.png"));
  outcome.screenshot = fileText(dir.file("final.png"));
  return outcome;
}

TEST(DrawSkipping, AScriptedSessionEndsTheSameWhetherEveryFrameIsDrawnOrNot) {
  const Outcome every = play(true);
  const Outcome skipping = play(false);
  // Three strokes and at least one timed record make four.
  ASSERT_GE(every.records.size(), 4u);
  EXPECT_FALSE(every.firstInk.empty());
  EXPECT_FALSE(every.secondInk.empty());
  EXPECT_FALSE(every.screenshot.empty());
  EXPECT_EQ(skipping.records, every.records);
  // Compared as a plain bool, so a mismatch does not print whole PNG files into the test output.
  EXPECT_TRUE(skipping.firstInk == every.firstInk);
  EXPECT_TRUE(skipping.secondInk == every.secondInk);
  EXPECT_TRUE(skipping.screenshot == every.screenshot);
}

}  // namespace
