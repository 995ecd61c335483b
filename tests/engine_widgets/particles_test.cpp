/*
 * Tests particle effects without drawing: reading a description from plist text, refusing bad ones
 * with a reason, and stepping the simulation. Small helpers build the XML, so each case shows just
 * the keys it is about. The parser returns a result that tests false on failure and puts the
 * reason in a string, which the tests search for the offending key. The simulation tests start
 * from a description, restart it, advance it by chosen times and compare the live particles with
 * values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/fx/particle_description.h"
#include "engine/fx/particle_simulation.h"
#include "engine/platform/files.h"
#include "tests/engine_widgets/test_support.h"

namespace {

using engine::ParticleDescription;
using engine::ParticleSimulation;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
         "</dict></plist>";
}

// std::to_string writes six decimals, so very small or special values need raw() below.
std::string real(const std::string& key, float value) {
  return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>";
}

// The texture is the one key a description cannot do without, so nearly every case starts with it.
const std::string kTexture = "<key>texture</key><string>dot.png</string>";

TEST(ParticleDescriptionTest, ReadsEveryKeyAndDefaultsTheRest) {
  std::string error;
  // Leaves out emissionRate and angle on purpose to see how they are filled in. It also gives
  // speedVariance as an integer and adds an unknown key; neither may cause a refusal.
  const auto full = engine::parseParticleDescription(
      plist(kTexture + "<key>particleCount</key><integer>80</integer>" + real("duration", 0.4f) +
            real("life", 1.2f) + real("lifeVariance", 0.3f) + real("angleVariance", 180) +
            real("speed", 120) + "<key>speedVariance</key><integer>10</integer>" + real("gravityX", 5) +
            real("gravityY", -80) + real("radialAcceleration", -3) +
            real("tangentialAccelerationVariance", 7) + real("startSize", 20) + real("endSize", 4) +
            real("endSpin", 360) + real("positionVarianceX", 12) +
            "<key>startColor</key><array><real>1</real><real>0.7</real><real>0.8</real><real>1</real></array>"
            "<key>endColorVariance</key><array><real>0</real><real>0</real><real>0.5</real><real>0</real></"
            "array>"
            "<key>blending</key><string>additive</string><key>someOtherTool</key><string>ignored</string>"),
      &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->texture, "dot.png");
  EXPECT_EQ(full->particleCount, 80);
  EXPECT_FLOAT_EQ(full->duration, 0.4f);
  EXPECT_FLOAT_EQ(full->life.base, 1.2f);
  EXPECT_FLOAT_EQ(full->life.variance, 0.3f);
  // Without its own key the rate is count divided by life, 80 / 1.2 or about 66.7 a second, which
  // keeps the count filled as particles die.
  EXPECT_FLOAT_EQ(full->emissionRate, 80 / 1.2f);
  EXPECT_FLOAT_EQ(full->angle.base, 90);
  EXPECT_FLOAT_EQ(full->angle.variance, 180);
  EXPECT_FLOAT_EQ(full->speed.variance, 10);
  EXPECT_FLOAT_EQ(full->gravityY, -80);
  EXPECT_FLOAT_EQ(full->radialAcceleration.base, -3);
  EXPECT_FLOAT_EQ(full->tangentialAcceleration.variance, 7);
  EXPECT_FLOAT_EQ(full->endSize.base, 4);
  EXPECT_FLOAT_EQ(full->endSpin.base, 360);
  EXPECT_FLOAT_EQ(full->positionVarianceX, 12);
  EXPECT_FLOAT_EQ(full->startColor.base[1], 0.7f);
  // Just the variance of the end colour was given, so its base keeps the default, with alpha 0.
  EXPECT_FLOAT_EQ(full->endColor.base[3], 0);
  EXPECT_FLOAT_EQ(full->endColor.variance[2], 0.5f);
  EXPECT_EQ(full->blending, ParticleDescription::Blending::Additive);

  // An explicit rate of 0 must be kept and not replaced by the derived one, which would be the
  // count of 100 divided by the life.
  const auto bare = engine::parseParticleDescription(plist(kTexture + real("emissionRate", 0)), &error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(bare->particleCount, 100);
  EXPECT_FLOAT_EQ(bare->emissionRate, 0);
  EXPECT_FLOAT_EQ(bare->endSize.base, -1);
  EXPECT_EQ(bare->blending, ParticleDescription::Blending::Alpha);
}

TEST(ParticleDescriptionTest, RefusesMalformedDescriptionsWithAReason) {
  // Each case breaks one thing. The last column is a word the reason must contain, normally the
  // key at fault, so that someone editing a description can find the mistake.
  const struct {
    const char* what;
    std::string xml;
    const char* reasonMentions;
  } cases[] = {
      {"not XML", "<plist><dict><key>texture", "XML"},
      {"another root", "<?xml version=\"1.0\"?><array/>", "plist"},
      {"no texture", plist(real("life", 1)), "texture"},
      {"number as text", plist(kTexture + "<key>life</key><string>long</string>"), "life"},
      {"unreadable number", plist(kTexture + "<key>speed</key><real>fast</real>"), "speed"},
      {"fractional count", plist(kTexture + "<key>particleCount</key><real>2.5</real>"), "particleCount"},
      {"short colour", plist(kTexture + "<key>startColor</key><array><real>1</real><real>1</real></array>"),
       "startColor"},
      {"unknown blending", plist(kTexture + "<key>blending</key><string>multiply</string>"), "blending"},
      {"key without value", plist(kTexture + "<key>life</key>"), "life"},
      {"negative count", plist(kTexture + "<key>particleCount</key><integer>-1</integer>"), "particleCount"},
      {"no life", plist(kTexture + real("life", 0)), "life"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::parseParticleDescription(c.xml, &error));
    // The exact wording is left open; finding the word anywhere in the reason is enough.
    EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
  }
}

// Puts the text in as it stands, so a case can hold numbers that a float could not carry, such as
// 1e400.
std::string raw(const std::string& key, const std::string& kind, const std::string& text) {
  return "<key>" + key + "</key><" + kind + ">" + text + "</" + kind + ">";
}

// Values whose conversion to float or int would be undefined, NaNs that pass
// every comparison, and counts that exhaust memory or time.
TEST(ParticleDescriptionTest, RefusesNumbersOutsideTheirRange) {
  // Two kinds of refusal: text that gives no finite number (1e400, inf, nan) is "unreadable",
  // while a finite number beyond the key's limits is "outside". A derived value is checked as
  // well: 10000 particles with a life of 1e-30 would need a rate of about 1e34, though no
  // emissionRate was written.
  const struct {
    std::string body;
    const char* reasonMentions;
  } cases[] = {
      {raw("speed", "real", "1e30"), "\"speed\" is 1e+30, outside -100000 to 100000"},
      {raw("gravityY", "real", "1e400"), "unreadable number"},
      {raw("angle", "real", "inf"), "unreadable number"},
      {raw("life", "real", "nan"), "\"life\" has the unreadable number \"nan\""},
      {raw("duration", "real", "NaN"), "\"duration\" has the unreadable number"},
      {raw("particleCount", "integer", "3e9"), "\"particleCount\" is 3e+09, outside 0 to 10000"},
      {raw("particleCount", "integer", "2000000000"), "outside 0 to 10000"},
      {raw("particleCount", "integer", "20000000") + raw("emissionRate", "real", "1e9"), "particleCount"},
      {raw("emissionRate", "real", "1e9"), "\"emissionRate\" is 1e+09"},
      {raw("particleCount", "integer", "10000") + raw("life", "real", "1e-30"),
       "\"emissionRate\" (particleCount / life) is above 100000"},
      {raw("startColor", "array", "<real>2</real><real>0</real><real>0</real><real>1</real>"), "startColor"},
      {raw("endSizeVariance", "real", "-1e5"), "endSizeVariance"},
      {raw("life", "real", "4000"), "\"life\" is 4000, outside -3600 to 3600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::string error;
    EXPECT_FALSE(engine::parseParticleDescription(plist(kTexture + c.body), &error));
    EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
  }
  std::string error;
  // The limits themselves are allowed: a count of 10000, a rate of 100000, and colour variances of
  // -1 and 1 must all pass.
  const auto largest = engine::parseParticleDescription(
      plist(kTexture + raw("particleCount", "integer", "10000") + raw("emissionRate", "real", "100000") +
            raw("startColorVariance", "array", "<real>-1</real><real>1</real><real>0</real><real>0</real>")),
      &error);
  ASSERT_TRUE(largest) << error;
  EXPECT_EQ(largest->particleCount, 10000);
}

TEST(ParticleDescriptionTest, LoadingLogsOneLineForAMissingOrBrokenFile) {
  testsupport::TempDir assets("particles_test");
  // The key has no value after it, so the file is found but cannot be parsed.
  assets.write("data/broken.plist", "<plist><dict><key>texture</key></dict></plist>");
  assets.write("data/good.plist", plist(kTexture));
  engine::Files::instance().setAssetRoot(assets.path().string());
  // The file lookup is shared by the whole test program, so search paths from earlier tests are
  // removed first.
  engine::Files::instance().clearSearchPaths();
  engine::Files::instance().addSearchPath("data");

  testsupport::LogCapture log;
  EXPECT_TRUE(engine::loadParticleDescription("good.plist"));
  EXPECT_TRUE(log.lines.empty());
  for (const char* name : {"absent.plist", "broken.plist"}) {
    // Cleared for each name, so the count of one applies to this load alone.
    log.lines.clear();
    EXPECT_FALSE(engine::loadParticleDescription(name));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(name), std::string::npos);
  }
}

// A short burst used as the starting point: 30 a second for 0.5 s makes about 15 particles, well
// below the cap of 50. Life, angle, speed and start size vary, so the random seed shows in the
// results.
ParticleDescription fountain() {
  ParticleDescription d;
  d.texture = "dot.png";
  d.particleCount = 50;
  d.emissionRate = 30;
  d.duration = 0.5f;
  d.life = {1, 0.5f};
  d.angle = {90, 45};
  d.speed = {100, 20};
  d.gravityY = -50;
  d.startSize = {10, 4};
  d.endSize = {2, 0};
  return d;
}

TEST(ParticleSimulationTest, SameSeedAndStepsGiveTheSameParticles) {
  ParticleSimulation a(fountain(), 7), b(fountain(), 7), other(fountain(), 8);
  // Each simulation is restarted before its first advance.
  for (ParticleSimulation* s : {&a, &b, &other}) s->restart();
  // Different frame lengths that add up to the same time cut into the same fixed steps.
  for (int i = 0; i < 30; ++i) a.advance(1.0f / 30);
  // 60 steps of 1/60 and 30 steps of 1/30 both make one second, so a and b must match particle by
  // particle.
  for (int i = 0; i < 60; ++i) b.advance(1.0f / 60);
  for (int i = 0; i < 30; ++i) other.advance(1.0f / 30);
  ASSERT_EQ(a.particles().size(), b.particles().size());
  // Guards the loop below, which would pass without comparing anything if both were empty.
  ASSERT_FALSE(a.particles().empty());
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_FLOAT_EQ(a.particles()[i].position.x, b.particles()[i].position.x);
    EXPECT_FLOAT_EQ(a.particles()[i].position.y, b.particles()[i].position.y);
  }
  EXPECT_NE(a.particles()[0].position.x, other.particles()[0].position.x);

  // A restart removes the live particles and also takes the random sequence back to its start;
  // otherwise the replay would not match b again.
  a.restart();
  EXPECT_TRUE(a.particles().empty());
  for (int i = 0; i < 60; ++i) a.advance(1.0f / 60);
  EXPECT_FLOAT_EQ(a.particles()[0].position.x, b.particles()[0].position.x);
}

TEST(ParticleSimulationTest, EmitsAtTheRateForTheDurationThenRunsOut) {
  ParticleDescription d = fountain();
  // Without variance every particle lives exactly one second, which makes the times below
  // predictable.
  d.life = {1, 0};
  ParticleSimulation s(d, 1);
  s.restart();
  s.advance(0.5f);
  EXPECT_FALSE(s.isEmitting());
  // 30 a second for 0.5 s is 15; one more or less is allowed for how the steps fall.
  EXPECT_NEAR(static_cast<int>(s.particles().size()), 15, 1);
  // Now at 0.9 s: emission has stopped and the oldest particle is not yet one second old, so the
  // number stays the same.
  s.advance(0.4f);
  EXPECT_NEAR(static_cast<int>(s.particles().size()), 15, 1);
  // The last ones were born at 0.5 s and live one second.
  s.advance(0.55f);
  // The clock stands at 1.45 s, just before the last particle dies at about 1.5 s; the next 0.1 s
  // takes it past that.
  EXPECT_FALSE(s.isDone());
  s.advance(0.1f);
  EXPECT_TRUE(s.isDone());
}

TEST(ParticleSimulationTest, CountCapsLiveParticlesAndForeverEmitterKeepsGoing) {
  ParticleDescription d = fountain();
  // A duration of -1 means the emitter has no end.
  d.duration = -1;
  d.particleCount = 5;
  // Far more than the cap lets through, so a new particle is ready as soon as an old one dies.
  d.emissionRate = 1000;
  ParticleSimulation s(d, 3);
  s.restart();
  for (int i = 0; i < 600; ++i) {
    s.advance(1.0f / 60);
    ASSERT_LE(s.particles().size(), 5u);
  }
  EXPECT_TRUE(s.isEmitting());
  // After ten seconds, several times the longest life of 1.5 s, the places of dead particles have
  // been filled again.
  EXPECT_EQ(s.particles().size(), 5u);
}

TEST(ParticleSimulationTest, ParticlesFollowGravityAndInterpolateSizeAndColour) {
  ParticleDescription d;
  d.texture = "dot.png";
  // One particle with no variance, so its path can be worked out by hand.
  d.particleCount = 1;
  d.emissionRate = 60;
  d.life = {2, 0};
  d.speed = {30, 0};
  d.angle = {0, 0};
  d.gravityY = -60;
  d.startSize = {10, 0};
  d.endSize = {30, 0};
  d.startColor = {{1, 0, 0, 1}, {}};
  d.endColor = {{0, 0, 1, 0}, {}};
  ParticleSimulation s(d, 1);
  s.restart();
  // One fixed step gives birth to the particle; emission is then stopped so the second that
  // follows belongs to it alone.
  s.advance(ParticleSimulation::kStep);
  s.stopEmitting();
  s.advance(1.0f);
  ASSERT_EQ(s.particles().size(), 1u);
  const engine::Particle& p = s.particles()[0];
  // After one second at angle 0 and speed 30, x is 30; gravity gives y = -60 * 1 * 1 / 2 = -30.
  // The tolerances allow for fixed steps and for the particle's age at birth.
  EXPECT_NEAR(p.position.x, 30, 0.6f);
  EXPECT_NEAR(p.position.y, -30, 1.0f);
  // Halfway through a life of 2 s: size is midway between 10 and 30, and red, blue and alpha are
  // each midway between 0 and 1.
  EXPECT_NEAR(p.size, 20, 0.2f);
  EXPECT_NEAR(p.color[0], 0.5f, 0.01f);
  EXPECT_NEAR(p.color[2], 0.5f, 0.01f);
  EXPECT_NEAR(p.color[3], 0.5f, 0.01f);
}

}  // namespace
