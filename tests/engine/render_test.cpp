#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/action.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/sprite/animate.h"
#include "engine/sprite/sprite.h"
#include "engine_fixture.h"
#include "tests/support/reference_image.h"

namespace {

const std::string kFixtures = std::string(TENARAI_SOURCE_DIR) + "/tests/engine/fixtures/";
const std::string kReferences = std::string(TENARAI_SOURCE_DIR) + "/tests/engine/reference/";

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Files::instance().setAssetRoot(kFixtures);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    engine::setLogSink({});
    EngineTest::TearDown();
  }

  engine::Image frame() {
    director().drawScene();
    return director().renderer()->readPixels();
  }

  static std::array<std::uint8_t, 4> pixel(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  std::vector<std::string> logLines;
};

// Builds a small scene of every kind of drawable in the engine core.
void buildShowcase(engine::Layer* layer) {
  layer->addChild(engine::ColorLayer::create({236, 228, 210, 255}), -10);
  auto* band = engine::ColorLayer::create({40, 120, 60, 128}, {320, 60});
  band->setPosition(0, 380);
  layer->addChild(band, 1);

  const float xs[] = {60, 160, 260};
  auto* plain = engine::Sprite::create("marker.png");
  plain->setPosition(xs[0], 300);
  auto* flipped = engine::Sprite::create("marker.png");
  flipped->setFlippedY(true);
  flipped->setPosition(xs[1], 300);
  auto* turned = engine::Sprite::create("marker.png");
  turned->setRotation(90);
  turned->setScale(2);
  turned->setPosition(xs[2], 300);
  for (auto* s : {plain, flipped, turned}) layer->addChild(s, 2);

  auto* faint = engine::Sprite::create("marker.png");
  faint->setOpacity(96);
  faint->setPosition(60, 200);
  layer->addChild(faint, 2);
  // An untextured rectangle tinted red, growing right from its left middle.
  auto* bar = engine::Sprite::create();
  bar->setTextureRect({{0, 0}, {176, 6}});
  bar->setColor({255, 0, 0});
  bar->setAnchorPoint({0, 0.5f});
  bar->setScaleY(1.2f);
  bar->setPosition(120, 200);
  layer->addChild(bar, 2);
  // Overlapping squares: z-order, then insertion order.
  const engine::Color4 colours[] = {{30, 30, 160, 255}, {200, 160, 20, 255}, {20, 150, 150, 255}};
  const int zs[] = {5, 3, 5};
  for (int i = 0; i < 3; ++i) {
    auto* square = engine::ColorLayer::create(colours[i], {60, 60});
    square->setPosition(100 + i * 30.0f, 60 + i * 20.0f);
    layer->addChild(square, zs[i]);
  }
}

TEST_F(RenderTest, ShowcaseMatchesReferenceOnTwoScreens) {
  buildShowcase(runLayer());
  expectMatchesReference(frame(), kReferences + "showcase_640x960.png");
  useScreen(1080, 1920);
  buildShowcase(runLayer());
  expectMatchesReference(frame(), kReferences + "showcase_1080x1920.png");
}

// Turned pictures take SDL's rotated copy; each cell was checked by eye against the
// same picture drawn as two triangles.
TEST_F(RenderTest, TurnedAndMirroredPicturesKeepTheirOrientation) {
  engine::Layer* layer = runLayer();
  layer->addChild(engine::ColorLayer::create({236, 228, 210, 255}), -1);
  const float angles[] = {0, 30, 135, 250};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      auto* sprite = engine::Sprite::create("marker.png");
      sprite->setPosition(40 + column * 80.0f, 420 - row * 60.0f);
      sprite->setRotation(angles[column]);
      sprite->setFlippedX(row == 1);
      sprite->setFlippedY(row == 2);
      if (row == 3) {
        sprite->setScaleX(-1.5f);
        sprite->setScaleY(1.2f);
      }
      layer->addChild(sprite);
    }
  }
  expectMatchesReference(frame(), kReferences + "turned_and_mirrored_640x960.png");
}

TEST_F(RenderTest, FadeDarkensTheOldSceneThenBrightensTheNew) {
  engine::Layer* red = runLayer();
  red->addChild(engine::ColorLayer::create({200, 40, 40, 255}));
  engine::Scene* next = engine::Scene::create();
  next->addChild(engine::ColorLayer::create({40, 40, 200, 255}));
  director().replaceScene(next, 0.5f);
  frames(10);  // a third of the way: the red scene two thirds of the way to black
  expectMatchesReference(director().renderer()->readPixels(), kReferences + "fade_darkening_640x960.png");
  frames(10);  // past the swap: the blue scene coming out of black
  expectMatchesReference(director().renderer()->readPixels(), kReferences + "fade_brightening_640x960.png");
}

// A desktop window scales the game's screen to its own size: the overlay must
// cover the whole scaled picture, not the window's size read as screen pixels.
TEST_F(RenderTest, FadeCoversTheWholeScreenWhenTheOutputIsScaled) {
  const struct {
    int outputWidth, outputHeight, screenWidth, screenHeight;
  } windows[] = {{270, 480, 540, 960}, {320, 480, 640, 960}, {540, 960, 1080, 1920}, {768, 1024, 1536, 2048}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.screenWidth) + "x" + std::to_string(w.screenHeight));
    director().end();
    auto renderer = engine::Renderer::createInMemory(w.outputWidth, w.outputHeight);
    ASSERT_NE(renderer, nullptr);
    renderer->setLogicalSize(w.screenWidth, w.screenHeight);
    engine::View* view = engine::View::createWithRenderer("scaled", std::move(renderer));
    view->resizeFrame({static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight)});
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    engine::Layer* white = runLayer();
    white->addChild(engine::ColorLayer::create({255, 255, 255, 255}));
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::ColorLayer::create({255, 255, 255, 255}));
    director().replaceScene(next, 1.0f);
    frames(15);  // a quarter of the way: half dark
    const engine::Image image = director().renderer()->readPixels();
    ASSERT_EQ(image.width, w.outputWidth);
    const int right = w.outputWidth - 5, bottom = w.outputHeight - 5;
    for (auto [x, y] : {std::pair{4, 4}, {right, 4}, {4, bottom}, {right, bottom}, {right / 2, bottom / 2}})
      EXPECT_NEAR(pixel(image, x, y)[0], 128, 2) << "at " << x << "," << y;
  }
}

// Scenes come and go; the cache keeps only what the running scene shows.
TEST_F(RenderTest, ReplacingTheSceneDropsPicturesOnlyTheOldSceneShowed) {
  auto& cache = engine::ImageCache::instance();
  engine::Layer* first = runLayer();
  first->addChild(engine::Sprite::create("marker.png"));
  first->addChild(engine::Sprite::create("frame1.png"));
  frames(1);
  engine::Texture* shared = cache.load("marker.png");
  ASSERT_EQ(cache.size(), 2u);

  engine::Scene* second = engine::Scene::create();
  second->addChild(engine::Sprite::create("marker.png"));
  director().replaceScene(second);
  frames(1);
  EXPECT_EQ(cache.size(), 1u) << "the old scene's own picture is still held";
  EXPECT_EQ(cache.load("marker.png"), shared) << "a picture both scenes show was read again";
}

// Within one scene (a page turning in place) what nothing shows any more stays only up to the budget.
TEST_F(RenderTest, PicturesNothingHoldsAreForgottenLeastRecentlyAskedFirstBeyondTheBudget) {
  auto& cache = engine::ImageCache::instance();
  runLayer();
  engine::Texture* marker = nullptr;
  engine::Texture* frame1 = nullptr;
  {
    engine::Ptr<engine::Texture> held[] = {cache.load("frame1.png"), cache.load("frame2.png"),
                                           cache.load("marker.png")};
    frame1 = held[0].get();
    marker = held[2].get();
  }
  frames(1);  // nothing holds them now, not even the frame's release pool
  const std::size_t markerBytes = 40 * 40 * 4, frame1Bytes = 6 * 4 * 4, frame2Bytes = 8 * 4 * 4;
  EXPECT_EQ(cache.unheldBytes(), markerBytes + frame1Bytes + frame2Bytes);
  EXPECT_EQ(cache.load("frame1.png"), frame1);  // asked for again: now the most recent

  cache.setUnheldBudget(markerBytes + frame1Bytes);
  engine::Ptr<engine::Texture> shown = cache.load("frame3.png");
  EXPECT_EQ(cache.size(), 3u) << "frame2, the least recently asked for, should be the one forgotten";
  EXPECT_EQ(cache.load("marker.png"), marker);
  EXPECT_EQ(cache.load("frame1.png"), frame1);

  // However small the budget, a picture something holds stays.
  cache.setUnheldBudget(0);
  engine::Ptr<engine::Texture> keptMarker = cache.load("marker.png");
  frames(1);
  cache.load("frame2.png");
  EXPECT_EQ(cache.load("marker.png"), marker);
  EXPECT_EQ(cache.load("frame3.png"), shown.get());
  EXPECT_EQ(cache.size(), 3u) << "frame1, held by nothing, should be forgotten";
  EXPECT_EQ(cache.unheldBytes(), 0u) << "the picture just read is held by the frame's release pool";
}

// The pictures of a screen read together are the cache's as if each had been loaded.
TEST_F(RenderTest, PreloadedPicturesAreHeldExactlyAsLoadedOnes) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::temp_directory_path() / ("preload_test_" + std::to_string(::getpid()));
  fs::create_directories(assets);
  for (const char* name : {"marker.png", "frame1.png", "broken.png"})
    fs::copy_file(kFixtures + name, assets / name);
  engine::Files::instance().setAssetRoot(assets.string() + "/");
  auto& cache = engine::ImageCache::instance();
  engine::Texture* earlier = cache.load("frame1.png");

  cache.preload({"marker.png", "frame1.png", "nowhere.png", "broken.png", "marker.png"});
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(logLines,
            (std::vector<std::string>{"image not found: nowhere.png",
                                      "image does not decode: " + (assets / "broken.png").string()}));
  EXPECT_EQ(cache.load("frame1.png"), earlier) << "a cached picture is not read again";

  // Changed behind the cache's back, the file is not read again: the load finds the preloaded picture.
  const engine::Image original = engine::decodeImageFile((assets / "marker.png").string());
  fs::copy_file(kFixtures + "frame2.png", assets / "marker.png", fs::copy_options::overwrite_existing);
  engine::Layer* layer = runLayer();
  auto* sprite = engine::Sprite::create("marker.png");
  layer->addChild(sprite);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(sprite->contentSize(), (engine::Size{20, 20}));
  EXPECT_EQ(sprite->texture()->image().pixels, original.pixels);
  // Drawn, it lets its pixels go as a loaded picture does, and would read its own file again.
  frame();
  EXPECT_FALSE(sprite->texture()->holdsPixels());
  fs::remove_all(assets);
}

TEST_F(RenderTest, AFilePictureLetsItsPixelsGoOnceDrawnAndReadsThemAgainWhenAsked) {
  engine::Layer* layer = runLayer();
  auto* sprite = engine::Sprite::create("marker.png");
  layer->addChild(sprite);
  engine::Texture* texture = sprite->texture();
  ASSERT_TRUE(texture->holdsPixels());
  const engine::Image before = frame();
  EXPECT_FALSE(texture->holdsPixels());
  EXPECT_EQ(texture->image().pixels, engine::decodeImageFile(kFixtures + "marker.png").pixels);

  // Pixels made in memory have no file to come back from.
  engine::Ptr<engine::Texture> made = engine::Texture::create(engine::Image(4, 4));
  auto* madeSprite = engine::Sprite::createWithTexture(made.get());
  layer->addChild(madeSprite);
  frame();
  EXPECT_TRUE(made->holdsPixels());
  EXPECT_EQ(frame().pixels, before.pixels) << "a picture drawn again from its device copy changed";
}

TEST_F(RenderTest, SoftwareFramesRepeatBitForBit) {
  buildShowcase(runLayer());
  const engine::Image first = frame();
  director().end();
  engine::ImageCache::instance().clear();
  buildShowcase(runLayer());
  EXPECT_EQ(first.pixels, frame().pixels);
}

TEST_F(RenderTest, SpritesAreSizedByTheContentScaleFactorAndBlendOverWhatIsBelow) {
  engine::Layer* layer = runLayer();
  layer->addChild(engine::ColorLayer::create({0, 0, 255, 255}), -1);
  auto* sprite = engine::Sprite::create("marker.png");
  EXPECT_EQ(sprite->contentSize(), (engine::Size{20, 20}));  // 40 pixels at 2 pixels per point
  sprite->setPosition(160, 240);
  layer->addChild(sprite);
  const engine::Image image = frame();
  // The triangle's red over blue, and the transparent corner shows the blue below.
  EXPECT_EQ(pixel(image, 320, 482), (std::array<std::uint8_t, 4>{200, 40, 40, 255}));
  EXPECT_EQ(pixel(image, 300 + 36, 460 + 4), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  // The half-transparent corner mark mixes with the blue.
  const auto mixed = pixel(image, 300 + 8, 460 + 8);
  EXPECT_GT(mixed[0], 20);
  EXPECT_GT(mixed[2], 200);
}

TEST_F(RenderTest, MissingOrBrokenPictureLogsOnceAndGivesAnEmptySprite) {
  engine::Layer* layer = runLayer();
  for (const char* name : {"nowhere.png", "broken.png"}) {
    logLines.clear();
    engine::Sprite* sprite = engine::Sprite::create(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), (engine::Size{}));
    layer->addChild(sprite);
    frame();
    EXPECT_EQ(logLines.size(), 1u) << name;
  }
}

TEST_F(RenderTest, DroppedCacheEntryIsReadAgain) {
  engine::Texture* first = engine::ImageCache::instance().load("marker.png");
  EXPECT_EQ(engine::ImageCache::instance().load("marker.png"), first);
  engine::Ptr<engine::Texture> held = first;
  engine::ImageCache::instance().drop("marker.png");
  EXPECT_NE(engine::ImageCache::instance().load("marker.png"), first);
}

TEST_F(RenderTest, FrameAnimationPlaysOnceAndStaysOnItsLastFrame) {
  engine::Layer* layer = runLayer();
  auto* sprite = engine::Sprite::create();
  layer->addChild(sprite);
  auto& cache = engine::ImageCache::instance();
  sprite->runAction(engine::Animate::create({"frame1.png", "frame2.png", "frame3.png"}, 0.1f));
  EXPECT_EQ(sprite->texture(), cache.load("frame1.png"));  // the first picture shows at once
  frames(5);
  EXPECT_EQ(sprite->texture(), cache.load("frame1.png"));
  frames(1);
  EXPECT_EQ(sprite->texture(), cache.load("frame2.png"));
  EXPECT_EQ(sprite->contentSize(), (engine::Size{4, 2}));  // each picture brings its size
  frames(6);
  EXPECT_EQ(sprite->texture(), cache.load("frame3.png"));
  frames(60);
  EXPECT_EQ(sprite->texture(), cache.load("frame3.png"));
  EXPECT_EQ(sprite->runningActionCount(), 0);
}

}  // namespace
