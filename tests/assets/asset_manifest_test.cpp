// Every asset the game names exists where the game looks for it and decodes as
// what it must be. Each test collects all its failures and reports them in one
// list, so a missing folder reads as one clear message.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/fx/particle_description.h"
#include "engine/fx/particle_simulation.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/text/font_library.h"
#include "engine/text/utf8.h"
#include "tests/assets/manifest.h"
#include "tests/assets/sound_probe.h"

namespace {

using assets_test::entriesOfKind;
using assets_test::ManifestEntry;

// The manifest is read once for the suite into static members, while the failure list is new for
// each test, since GoogleTest builds a fixture object per test. Checks add to that list through
// fail(), so a test that uses them must end with expectNoFailures() or its problems go unreported.
class AssetManifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    entries_ = assets_test::readManifest(TENARAI_SOURCE_DIR "/tests/assets/manifest.txt", &errors);
    // Errors are only kept here; the first test turns them into a failure, and the others work on
    // the entries that were returned.
    manifestErrors_ = errors;
  }

  void SetUp() override {
    auto& files = engine::Files::instance();
    files.setAssetRoot(TENARAI_SOURCE_DIR "/assets");
    // SetUp runs before each test on the one shared Files object, so the old paths are cleared
    // first; otherwise the list would grow from test to test.
    files.clearSearchPaths();
    for (const char* path : {"images", "fonts", "sound", "data"}) files.addSearchPath(path);
  }

  // Full path of the entry's asset, or empty with a failure noted.
  std::string locate(const ManifestEntry& e) {
    const std::string path = engine::Files::instance().fullPath(e.name);
    if (path.empty()) fail(e, "not found under the asset root or its search paths");
    return path;
  }

  // Only records the problem. The caller has to return or continue itself when its later checks
  // would make no sense.
  void fail(const ManifestEntry& e, const std::string& why) {
    failures_.push_back("line " + std::to_string(e.line) + " " + e.name + ": " + why);
  }

  void expectNoFailures() {
    std::string all;
    for (const auto& f : failures_) all += "\n  " + f;
    EXPECT_TRUE(failures_.empty()) << failures_.size() << " problems:" << all;
  }

  static bool isPng(const std::string& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Binary mode matters because the signature contains line-end bytes that text mode may
    // translate.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    // A file shorter than 8 bytes fails the read and is refused before the comparison.
    return in.read(reinterpret_cast<char*>(head), 8) && std::equal(head, head + 8, signature);
  }

  // Decodes a PNG; checks its size unless the manifest leaves it open.
  void checkPicture(const ManifestEntry& e, int width, int height) {
    const std::string path = locate(e);
    if (path.empty()) return;
    // The signature comes before decoding, so a file of another format is refused whatever the
    // decoder would make of it.
    if (!isPng(path)) return fail(e, "is not a PNG file");
    const engine::Image image = engine::decodeImageFile(path);
    if (image.empty()) return fail(e, "does not decode");
    // A width of 0 switches off the whole size check, the height included.
    if (width > 0 && (image.width != width || image.height != height))
      fail(e, "is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  " pixels, expected " + std::to_string(width) + "x" + std::to_string(height));
  }

  static std::vector<ManifestEntry> entries_;
  static std::vector<std::string> manifestErrors_;
  std::vector<std::string> failures_;
};

std::vector<ManifestEntry> AssetManifest::entries_;
std::vector<std::string> AssetManifest::manifestErrors_;

TEST_F(AssetManifest, ManifestReadsCleanlyAndCoversEveryKind) {
  std::string all;
  for (const auto& e : manifestErrors_) all += "\n  " + e;
  EXPECT_TRUE(manifestErrors_.empty()) << all;
  // A kind with no entries would leave its own test looping over nothing and passing, so each must
  // occur at least once.
  for (const char* kind : {"png", "character-png", "mp3", "plist", "font", "strings"})
    EXPECT_FALSE(entriesOfKind(entries_, kind).empty()) << kind;
  std::set<std::string> names;
  // Names must be unique across all kinds, not only within one.
  for (const auto& e : entries_) EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
}

TEST_F(AssetManifest, GamePicturesArePngsOfTheirDesignSize) {
  // The first two fields are the expected width and height in pixels.
  for (const auto& e : entriesOfKind(entries_, "png"))
    checkPicture(e, std::stoi(e.fields[0]), std::stoi(e.fields[1]));
  expectNoFailures();
}

TEST_F(AssetManifest, CharacterPicturesArePresent) {
  for (const auto& e : entriesOfKind(entries_, "character-png")) checkPicture(e, 0, 0);
  expectNoFailures();
}

TEST_F(AssetManifest, SoundsAreCleanMp3sOfTheirLength) {
  assets_test::SoundProbe probe;
  // Without a working decoder every sound would be reported as broken, so the test stops here.
  ASSERT_TRUE(probe.ready()) << probe.error();
  std::vector<double> effectLoudness;
  for (const auto& e : entriesOfKind(entries_, "mp3")) {
    const std::string path = locate(e);
    if (path.empty()) continue;
    if (!assets_test::looksLikeMp3(path)) {
      fail(e, "does not start as an MP3 file");
      continue;
    }
    const auto m = probe.measure(path);
    if (!m) {
      fail(e, "does not decode");
      continue;
    }
    // Any value other than "music" makes the entry an effect. A 2 second file therefore passes as
    // an effect (0.05 to 3 s) but fails as music (30 to 90 s).
    const bool music = e.fields[0] == "music";
    const double shortest = music ? 30 : 0.05, longest = music ? 90 : 3;
    if (m->seconds < shortest || m->seconds > longest)
      fail(e, "lasts " + std::to_string(m->seconds) + " s, expected " + std::to_string(shortest) + " to " +
                  std::to_string(longest));
    if (m->peak >= 0.99) fail(e, "clips (peak " + std::to_string(m->peak) + ")");
    // A file that begins above 2 % of full scale jumps there from silence, which is heard as a
    // click.
    if (m->startPeak > 0.02)
      fail(e, "starts with a click (" + std::to_string(m->startPeak) + " in the first ms)");
    if (m->loudestRms < 0.01) fail(e, "is nearly silent");
    // Music stays out of the loudness comparison. An effect already reported above still joins it,
    // so one bad file can fail both checks.
    if (!music) effectLoudness.push_back(m->loudestRms);
  }
  // minmax_element on an empty range returns the end iterator, which must not be dereferenced.
  if (!effectLoudness.empty()) {
    // A factor of 2 in level is about 6 dB (20 × log10 2). Loudest moments of 0.10 and 0.19 give
    // 1.9 and pass; 0.10 and 0.20 give 2.0 and fail.
    const auto [quietest, loudest] = std::minmax_element(effectLoudness.begin(), effectLoudness.end());
    // Within 6 dB of one another, so no effect jumps out or gets lost.
    EXPECT_LT(*loudest / *quietest, 2.0) << "effects differ in loudness: " << *quietest << " to " << *loudest;
  }
  expectNoFailures();
}

TEST_F(AssetManifest, ParticleDescriptionsUseDocumentedKeysAndLoadableTextures) {
  // A closed list: a key used in a description but absent here is reported by name, whatever the
  // parser does with it. A new key has to be added here too.
  const std::set<std::string> documented = {"texture",
                                            "particleCount",
                                            "duration",
                                            "emissionRate",
                                            "life",
                                            "lifeVariance",
                                            "angle",
                                            "angleVariance",
                                            "speed",
                                            "speedVariance",
                                            "gravityX",
                                            "gravityY",
                                            "radialAcceleration",
                                            "radialAccelerationVariance",
                                            "tangentialAcceleration",
                                            "tangentialAccelerationVariance",
                                            "startSize",
                                            "startSizeVariance",
                                            "endSize",
                                            "endSizeVariance",
                                            "startColor",
                                            "startColorVariance",
                                            "endColor",
                                            "endColorVariance",
                                            "startSpin",
                                            "startSpinVariance",
                                            "endSpin",
                                            "endSpinVariance",
                                            "positionVarianceX",
                                            "positionVarianceY",
                                            "blending"};
  for (const auto& e : entriesOfKind(entries_, "plist")) {
    const std::string path = locate(e);
    if (path.empty()) continue;
    const std::string xml = engine::Files::instance().readText(path);
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
      fail(e, "is not XML");
      continue;
    }
    // Only the direct children of the top dictionary are visited. If the plist or dict element is
    // missing, pugixml yields an empty node and the loop does not run, which leaves the verdict to
    // the parser below.
    for (const auto& key : doc.child("plist").child("dict").children("key"))
      if (!documented.count(key.text().as_string()))
        fail(e, std::string("has the undocumented key ") + key.text().as_string());
    std::string error;
    const auto description = engine::parseParticleDescription(xml, &error);
    if (!description) {
      fail(e, "is refused: " + error);
      continue;
    }
    if (description->duration <= 0) fail(e, "is not a burst: it emits until stopped");
    // A made-up entry carries the texture's name with the description's line number, so a failure
    // points at the manifest line that led to it.
    ManifestEntry texture{"png", {}, description->texture, e.line};
    checkPicture(texture, 0, 0);
  }
  expectNoFailures();
}

// What one burst does over its life, started at the emitter the judgement places
// at the centre of the 320 × 480 scene.
struct BurstRun {
  // The highest number alive after any one step, not the total emitted.
  size_t mostAlive = 0;
  // Simulated time, summed from the steps; it stops at about 10 for a burst that never ends.
  float secondsToEnd = 0;
  double shareOnScreen = 0;  // of all particle samples, those inside the smallest visible area
};

BurstRun runBurst(const engine::ParticleDescription& description) {
  engine::ParticleSimulation simulation(description, 7);
  simulation.restart();
  BurstRun run;
  size_t samples = 0, onScreen = 0;
  // The 10 second limit ends the loop for a description that never finishes. It lies above the 4
  // seconds the test allows, so reaching it still counts as a failure.
  while (!simulation.isDone() && run.secondsToEnd < 10) {
    simulation.advance(engine::ParticleSimulation::kStep);
    run.secondsToEnd += engine::ParticleSimulation::kStep;
    run.mostAlive = std::max(run.mostAlive, simulation.particles().size());
    // Each living particle counts once per step, so long-lived ones weigh more: 30 steps alive
    // with 24 of them inside adds 24 to 30, a share of 0.8. Positions are measured from the
    // centre, so the limits are half extents, 270 / 2 = 135 and 426 / 2 = 213.
    for (const auto& p : simulation.particles()) {
      ++samples;
      // A tall phone shows 270 points across, a tablet 426 high, both centred.
      if (std::abs(p.position.x) <= 135 && std::abs(p.position.y) <= 213) ++onScreen;
    }
  }
  // Without samples the share is 0 rather than a division by zero, so an empty burst also fails
  // the share check.
  run.shareOnScreen = samples ? static_cast<double>(onScreen) / samples : 0;
  return run;
}

TEST_F(AssetManifest, BurstsAreBriefStayOnScreenAndGrowWithTheGrade) {
  std::vector<BurstRun> runs;
  for (const auto& e : entriesOfKind(entries_, "plist")) {
    const std::string path = locate(e);
    if (path.empty()) continue;
    std::string error;
    const auto description =
        engine::parseParticleDescription(engine::Files::instance().readText(path), &error);
    // An assertion instead of a collected failure, because the description is dereferenced next.
    ASSERT_TRUE(description) << e.name << ": " << error;
    runs.push_back(runBurst(*description));
    const BurstRun& run = runs.back();
    if (run.mostAlive < 5) fail(e, "shows almost nothing");
    if (run.secondsToEnd > 4) fail(e, "is still going after " + std::to_string(run.secondsToEnd) + " s");
    if (run.shareOnScreen < 0.8) fail(e, "spends most of its life off screen");
  }
  expectNoFailures();
  // The runs stand in the order of the entries, so the descriptions must come as grade 1, 2, 3 for
  // the comparisons below. The assertion also keeps the indexes in range.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_GT(runs[0].mostAlive, runs[1].mostAlive) << "grade 1 must be the most festive";
  EXPECT_GT(runs[1].mostAlive, runs[2].mostAlive) << "grade 3 must be the most modest";
}

TEST_F(AssetManifest, FontOpensAndHasEveryCharacterTheScreensShow) {
  std::string required =
      "0123456789ひらがなカタカナ基本となる漢字残り設定基本設定プレイヤー1のスコアのリセット2戻る";
  // Space to tilde is all of printable ASCII, which covers the keys, quotes and punctuation of the
  // strings files as well.
  for (char c = ' '; c <= '~'; ++c) required += c;
  // Every text of the strings files is set in it: all their characters, keys
  // (plain ASCII) and line ends aside.
  for (const char* language : {"ja", "en"}) {
    std::ifstream file(std::string(TENARAI_SOURCE_DIR "/assets/") + language + ".lproj/Localizable.strings");
    for (std::string line; std::getline(file, line);) required += line;
  }
  // Glyphs are looked up by code point, so the UTF-8 bytes are decoded first. The loops below then
  // add whole kana ranges, 86 hiragana and 90 katakana, whether or not a text uses them.
  std::u32string chars = engine::decodeUtf8(required);
  for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) chars += c;
  for (char32_t c = U'ァ'; c <= U'ヺ'; ++c) chars += c;
  for (const auto& e : entriesOfKind(entries_, "font")) {
    // Called for the failure it notes; the library is given the entry's name, not this path.
    if (locate(e).empty()) continue;
    engine::FontFace* face = engine::FontLibrary::instance().openFile(e.name);
    if (!face) {
      fail(e, "is not a font FreeType opens");
      continue;
    }
    std::string missing;
    for (char32_t c : chars)
      if (!face->hasGlyph(c)) missing += "U+" + std::to_string(static_cast<std::uint32_t>(c)) + " ";
    if (!missing.empty()) fail(e, "lacks " + missing);
  }
  expectNoFailures();
}

TEST_F(AssetManifest, StringsFilesNameTheirLanguage) {
  for (const auto& e : entriesOfKind(entries_, "strings")) {
    const std::string path = locate(e);
    if (path.empty()) continue;
    // A plain text search that includes the quotes, so the bare word in a comment does not count.
    // The value of the entry is not checked.
    if (engine::Files::instance().readText(path).find("\"language\"") == std::string::npos)
      fail(e, "has no \"language\" entry");
  }
  expectNoFailures();
}

}  // namespace
