#include "engine/sprite/render_target.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/render/renderer.h"
#include "engine/runner/headless_driver.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine_widgets/test_support.h"

namespace {

using engine::Image;
using engine::RenderTarget;

class RenderTargetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Files::instance().setWritableDirectory(dir_.path().string());
  }

  // A solid square of `side` points with its lower-left corner at `at`.
  static engine::Sprite* square(engine::Color3 color, float side, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect({{0, 0}, {side, side}});
    sprite->setColor(color);
    // With the anchor in the corner, `at` is the lower-left corner; these sprites are otherwise
    // placed by their centre.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    return sprite;
  }

  // Runs a whole save: request it, draw the frame it needs, wait for the write, decode the result.
  // The check that nothing is on disk yet is made only for a new name, since a rewritten file is
  // there from the save before.
  Image savedFile(RenderTarget* target, const std::string& name) {
    const bool existed = engine::Files::exists(dir_.file(name));
    EXPECT_TRUE(target->saveToFile(name));
    if (!existed) {
      EXPECT_FALSE(engine::Files::exists(dir_.file(name))) << "written before the next frame was drawn";
    }
    frames(1);
    engine::PendingWrites::instance().waitForAll();
    return engine::decodeImageFile(dir_.file(name));
  }

  // Pixels with fully transparent ones made equal, whatever colour they carry.
  static std::vector<std::uint8_t> visible(const Image& image) {
    // Works on a copy, four bytes a pixel with alpha last, so the caller's image keeps its
    // colours.
    std::vector<std::uint8_t> out = image.pixels;
    for (std::size_t i = 0; i < out.size(); i += 4)
      if (out[i + 3] == 0) out[i] = out[i + 1] = out[i + 2] = 0;
    return out;
  }

  static bool isRed(const std::uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255; }
  static bool isClear(const std::uint8_t* p) { return p[3] == 0; }

  testsupport::TempDir dir_{"render_target"};
};

TEST_F(RenderTargetTest, HoldsPixelsAtTheContentScaleUpsideDownAndSavesAsItsCoordinatesShow) {
  RenderTarget* target = RenderTarget::create({50, 40});
  ASSERT_NE(target, nullptr);
  // The content scale is 2 here: 50 × 40 points become 100 × 80 pixels.
  EXPECT_EQ(target->pixelWidth(), 100);
  EXPECT_EQ(target->pixelHeight(), 80);

  target->clear({255, 255, 255, 0});
  target->begin();
  target->drawNode(square({255, 0, 0}, 10, {0, 0}));  // lower-left corner
  target->end();

  const Image held = target->readPixels();
  ASSERT_EQ(held.height, 80);
  EXPECT_TRUE(isRed(held.at(0, 0))) << "the first row is the bottom edge";
  // The 10-point square covers pixels 0 to 19 on both axes, so (19, 19) is its last pixel and (20,
  // 0) the first one beside it.
  EXPECT_TRUE(isRed(held.at(19, 19)));
  EXPECT_TRUE(isClear(held.at(20, 0)));
  EXPECT_TRUE(isClear(held.at(0, 79)));

  const Image file = savedFile(target, "plain.png");
  ASSERT_EQ(file.width, 100);
  ASSERT_EQ(file.height, 80);
  Image expected = held;
  expected.flipVertically();
  EXPECT_EQ(file.pixels, expected.pixels) << "a saved file shows the target's coordinates top row first";
}

TEST_F(RenderTargetTest, APictureCopiedUnflippedIsSavedUpsideDown) {
  // The paper picture of an attempt: the ink target's texture drawn into a
  // second target as it is held, then saved.
  engine::Ptr<RenderTarget> ink = RenderTarget::create({30, 30});
  ink->begin();
  ink->drawNode(square({255, 0, 0}, 10, {0, 0}));
  ink->end();
  const Image inkFile = savedFile(ink.get(), "ink.png");

  // A plain pointer is enough for `paper`, which nothing touches after the frame its save draws.
  // `ink` needs its Ptr because its texture is used after such a frame.
  RenderTarget* paper = RenderTarget::create({30, 30});
  paper->clear({255, 255, 255, 0});
  engine::Sprite* copy = engine::Sprite::createWithTexture(ink->texture());
  // The centre of a 30-point target, so the copy covers it exactly.
  copy->setPosition(15, 15);
  paper->begin();
  paper->drawNode(copy);
  paper->end();
  const Image paperFile = savedFile(paper, "paper.png");

  ASSERT_EQ(paperFile.height, 60);
  EXPECT_TRUE(isRed(paperFile.at(0, 0))) << "the ink's lower-left square is at the top-left of the file";
  Image flipped = inkFile;
  flipped.flipVertically();
  // The paper was cleared to transparent white and the ink was not, so the colour under zero alpha
  // may differ; only pixels that show are compared.
  EXPECT_EQ(visible(paperFile), visible(flipped));
}

TEST_F(RenderTargetTest, ItsSpriteShowsItTheRightWayUpOnScreen) {
  engine::Layer* layer = runLayer();
  RenderTarget* target = RenderTarget::create({100, 100});
  target->setPosition(50, 50);  // the centre: the target covers (0, 0)..(100, 100)
  layer->addChild(target);
  target->begin();
  target->drawNode(square({255, 0, 0}, 20, {0, 0}));
  target->end();
  frames(1);

  const Image screen = director().renderer()->readPixels();
  // Pixels per design point, for a design 320 points wide. The screen picture has its top row
  // first, so heights are counted back from the last row: on 640 × 960 pixels, design (10, 10) is
  // pixel (20, 939).
  const float scale = screen.width / 320.0f;
  // Design (10, 10) is near the bottom-left corner of the screen.
  const int x = static_cast<int>(10 * scale), y = screen.height - 1 - static_cast<int>(10 * scale);
  EXPECT_TRUE(isRed(screen.at(x, y)));
  // Design (10, 90) is where the square would appear if the target were shown upside down.
  EXPECT_FALSE(isRed(screen.at(x, screen.height - 1 - static_cast<int>(90 * scale))));
}

// A target filled with one colour.
RenderTarget* filled(engine::Color4 colour) {
  // Ten points a side, which is 20 pixels in the saved file. A caller that needs the target after
  // a frame has to put it in a Ptr.
  RenderTarget* target = RenderTarget::create({10, 10});
  target->clear(colour);
  return target;
}

// A target kept for the next save may be drawn into again before the frame
// that reads a save back: each file still holds the pixels of its own save.
TEST_F(RenderTargetTest, ATargetDrawnIntoAgainBeforeTheNextFrameSavesWhatItHeldAtEachSave) {
  engine::Ptr<RenderTarget> target = filled({255, 0, 0, 255});
  ASSERT_TRUE(target->saveToFile("first.png"));
  target->clear({0, 0, 255, 128});
  ASSERT_TRUE(target->saveToFile("second.png"));
  target->clear({0, 255, 0, 255});
  frames(1);
  engine::PendingWrites::instance().waitForAll();
  const Image first = engine::decodeImageFile(dir_.file("first.png"));
  const Image second = engine::decodeImageFile(dir_.file("second.png"));
  ASSERT_EQ(first.width, 20);
  ASSERT_EQ(second.width, 20);
  EXPECT_TRUE(isRed(first.at(3, 3)));
  const std::uint8_t* p = second.at(3, 3);
  EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{0, 0, 255, 128}))
      << "half-clear blue, straight alpha";
  // Saved again, it reads into the memory the writer handed back.
  const Image third = savedFile(target.get(), "third.png");
  ASSERT_EQ(third.width, 20);
  EXPECT_EQ(third.at(0, 0)[1], 255);
}

TEST_F(RenderTargetTest, ARewrittenFileIsLoadedAfreshWithoutDroppingItFromTheCache) {
  const std::string path = dir_.file("attempt.png");
  engine::Ptr<RenderTarget> target = filled({255, 0, 0, 255});
  savedFile(target.get(), "attempt.png");
  // Holding the first texture keeps its address in use, so the later pointer comparison cannot be
  // fooled by a new texture placed at the same address.
  engine::Ptr<engine::Texture> red = engine::ImageCache::instance().load(path);
  ASSERT_TRUE(red);
  EXPECT_TRUE(isRed(red->image().at(0, 0)));

  target->clear({0, 0, 255, 255});
  savedFile(target.get(), "attempt.png");
  // The test never drops the cache entry itself; a plain load of the same path has to give the new
  // picture.
  engine::Texture* blue = engine::ImageCache::instance().load(path);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue, red.get()) << "the cache answered with the picture the file held before";
  EXPECT_EQ(blue->image().at(0, 0)[2], 255);
}

// Between the call and the next drawn frame the file is on its way: whoever
// waits for it or loads it gets the new picture, not nothing.
TEST_F(RenderTargetTest, ASaveIsPendingFromTheCallAndWaitingForItReadsItBackAtOnce) {
  const std::string path = dir_.file("early.png");
  ASSERT_TRUE(filled({255, 0, 0, 255})->saveToFile("early.png"));
  EXPECT_TRUE(engine::PendingWrites::instance().isPending(path));
  // No frame has been drawn since the call, so the wait itself has to bring the write about.
  engine::PendingWrites::waitFor(path);
  EXPECT_FALSE(engine::PendingWrites::instance().isPending(path));
  const Image file = engine::decodeImageFile(path);
  ASSERT_EQ(file.width, 20);
  EXPECT_TRUE(isRed(file.at(0, 0)));

  ASSERT_TRUE(filled({255, 0, 0, 255})->saveToFile("loaded.png"));
  engine::Texture* loaded = engine::ImageCache::instance().load(dir_.file("loaded.png"));
  ASSERT_NE(loaded, nullptr) << "the load neither waited for the save nor found the file";
  EXPECT_TRUE(isRed(loaded->image().at(5, 5)));
  frames(1);  // the frame the save was waiting for writes nothing twice
  EXPECT_FALSE(engine::PendingWrites::instance().isPending(path));
}

// The smallest application the driver can launch. It stops the animation in the background, so a
// save cannot count on a later frame there.
class PausingApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
  void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }
};

// Closing the window, or the device sending the game away, within a frame of
// the save must not cost the picture: no further frame may ever be drawn.
TEST_F(RenderTargetTest, ASaveAskedForJustBeforeTheBackgroundOrTheEndIsOnDiskByThen) {
  PausingApp app;
  engine::HeadlessDriver driver(640, 960);
  ASSERT_TRUE(driver.launch(app));
  engine::Ptr<RenderTarget> target = filled({255, 0, 0, 255});
  ASSERT_TRUE(target->saveToFile("paused.png"));
  driver.enterBackground();
  EXPECT_FALSE(engine::PendingWrites::instance().isPending(dir_.file("paused.png")));
  const Image paused = engine::decodeImageFile(dir_.file("paused.png"));
  ASSERT_EQ(paused.width, 20) << "the picture was not written before the game went away";
  EXPECT_TRUE(isRed(paused.at(0, 0)));

  driver.enterForeground();
  ASSERT_TRUE(target->saveToFile("last.png"));
  // Gives up the test's own reference first, so the save cannot depend on the caller keeping the
  // target.
  target = nullptr;
  // No frame follows this, and the file is decoded straight after it: the picture must be complete
  // when the call returns.
  director().end();
  const Image file = engine::decodeImageFile(dir_.file("last.png"));
  ASSERT_EQ(file.width, 20);
  EXPECT_TRUE(isRed(file.at(19, 19)));
}

TEST_F(RenderTargetTest, RefusesAnEmptySize) {
  testsupport::LogCapture log;
  // One side of zero is enough to be refused: the result is null, with exactly one log line.
  EXPECT_EQ(RenderTarget::create({0, 10}), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
