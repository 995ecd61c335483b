/*
 * Runs the particle emitter node in a real scene and judges it by its simulation and by the pixels
 * on screen. The fixture writes a small picture and two descriptions into a temporary asset
 * directory and points the file lookup there, which has to happen before an emitter is created by
 * name.
 */
#include "engine/fx/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/platform/files.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine_widgets/test_support.h"

namespace {

class ParticleEmitterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Image dot(8, 8);
    // All bytes 255 make an opaque white dot, so the particles show the description's own colour.
    for (std::size_t i = 0; i < dot.pixels.size(); ++i) dot.pixels[i] = 255;
    const auto png = engine::encodePng(dot);
    assets_.write("data/dot.png", std::string(png.begin(), png.end()));
    // 200 a second for 0.2 s gives 40 particles, exactly the allowed count. With a life of 0.5 s
    // the burst is over after about 0.7 s. Start and end colour are the same red, which keeps
    // every live particle countable.
    assets_.write(
        "data/burst.plist",
        "<plist><dict><key>texture</key><string>dot.png</string>"
        "<key>particleCount</key><integer>40</integer><key>duration</key><real>0.2</real>"
        "<key>emissionRate</key><real>200</real><key>life</key><real>0.5</real>"
        "<key>speed</key><real>60</real><key>angleVariance</key><real>180</real>"
        "<key>startColor</key><array><real>1</real><real>0</real><real>0</real><real>1</real></array>"
        "<key>endColor</key><array><real>1</real><real>0</real><real>0</real><real>1</real></array>"
        "</dict></plist>");
    // This description is readable but names a picture that does not exist, a different failure
    // from a missing description.
    assets_.write("data/lost.plist",
                  "<plist><dict><key>texture</key><string>gone.png</string></dict></plist>");
    engine::Files::instance().setAssetRoot(assets_.path().string());
    engine::Files::instance().clearSearchPaths();
    engine::Files::instance().addSearchPath("data");
  }

  // Steps through four bytes per pixel and adds 1 for strong red with little green; a white pixel
  // fails the green test.
  int redPixels() {
    const engine::Image screen = director().renderer()->readPixels();
    int count = 0;
    for (std::size_t i = 0; i < screen.pixels.size(); i += 4)
      count += screen.pixels[i] > 200 && screen.pixels[i + 1] < 50;
    return count;
  }

  testsupport::TempDir assets_{"emitter"};
};

TEST_F(ParticleEmitterTest, BurstsWhereItIsPlacedAndRunsOutUntilRestarted) {
  engine::Layer* layer = runLayer();
  engine::ParticleEmitter* emitter = engine::ParticleEmitter::create("burst.plist");
  ASSERT_FALSE(emitter->isEmpty());
  emitter->setPosition(160, 240);
  layer->addChild(emitter);
  frames(10);
  EXPECT_GT(emitter->simulation()->particles().size(), 10u);
  EXPECT_GT(redPixels(), 100);
  // At 60 frames a second, 70 frames are about 1.17 s, well past the burst's 0.7 s.
  frames(60);
  EXPECT_TRUE(emitter->simulation()->isDone());
  EXPECT_EQ(redPixels(), 0);
  emitter->restart();
  frames(5);
  EXPECT_GT(redPixels(), 0);
}

TEST_F(ParticleEmitterTest, ABadDescriptionGivesOneLogLineAndAnEmptyEmitter) {
  engine::Layer* layer = runLayer();
  for (const char* name : {"missing.plist", "lost.plist"}) {
    SCOPED_TRACE(name);
    testsupport::LogCapture log;
    engine::ParticleEmitter* emitter = engine::ParticleEmitter::create(name);
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->isEmpty());
    EXPECT_EQ(log.lines.size(), 1u);
    // An empty emitter must still work as a node: it can be added, restarted and stepped without a
    // simulation to show.
    layer->addChild(emitter);
    emitter->restart();
    frames(3);
  }
}

}  // namespace
