#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "app/localized_string.h"
#include "engine/platform/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "practice/archive_scroll_layer.h"
#include "practice/shrunk_image.h"
#include "tests/practice_strip/strip_fixture.h"

namespace {

struct Screen {
  int width, height;
};
// Three shapes, 2:3, 9:16 and 3:4, so that sizes depending on the screen's proportions are tried
// on narrow and wide ones.
const Screen kScreens[] = {{640, 960}, {1080, 1920}, {1536, 2048}};

class ArchiveStripTest : public StripTest {
 protected:
  // The strip in a horizontal scroll view placed where the page puts it: right
  // of the retry button, up to the visible right edge.
  ArchiveScrollLayer* runStrip() {
    const ScreenFit f = fit();
    const engine::Size retry = engine::Sprite::create("saikaiBtn.png")->contentSize();
    strip_ = ArchiveScrollLayer::create(PracticeSession::fromStore(), PageGeometry::current());
    strip_->setAnchorPoint({0, 0});
    strip_->setPosition(0, 0);
    const float left = f.visibleOrigin.x + 40 + retry.width / 2;
    const float height = std::max(retry.height + 20, strip_->drawnHeight());
    view_ = engine::ScrollView::create({f.visibleOrigin.x + f.visibleSize.width - left, height}, strip_);
    view_->setDirection(engine::ScrollView::Direction::Horizontal);
    view_->setPosition(left, 80 - retry.height / 2);
    strip_->load();
    resize();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(view_);
    director().runWithScene(scene);
    return strip_;
  }
  void resize() {
    const float width = strip_->slotWidth() * static_cast<float>(std::max(1, strip_->thumbnailCount()));
    view_->setInnerContainerSize({width, view_->viewSize().height});
  }
  ArchiveLayer* thumbnail(int attempt) const {
    return dynamic_cast<ArchiveLayer*>(strip_->childByTag(ArchiveScrollLayer::kTagBase + attempt));
  }
  // Only slots near the window hold a thumbnail: the strip scrolled to put
  // that attempt's slot (of attempts 1..count) at the left of the window.
  ArchiveLayer* scrolledTo(int attempt) {
    const float slot = static_cast<float>(strip_->thumbnailCount() - attempt);
    const float x = -(35 * fit().fixRate + strip_->slotWidth() * (slot - 0.5f));
    view_->setContainerPosition({std::clamp(x, view_->minimumPosition().x, 0.0f), 0});
    strip_->update(0);
    return thumbnail(attempt);
  }
  int thumbnailsMade() const {
    return static_cast<int>(
        std::count_if(strip_->children().begin(), strip_->children().end(),
                      [](engine::Node* child) { return dynamic_cast<ArchiveLayer*>(child); }));
  }
  std::vector<int> inkedAttempts() const {
    std::vector<int> inked;
    for (engine::Node* child : strip_->children())
      if (auto* t = dynamic_cast<ArchiveLayer*>(child); t && t->inkShown()) inked.push_back(t->attempt());
    std::sort(inked.begin(), inked.end());
    return inked;
  }
  // Sprites at the marks' z order other than the stamp, as (x, digit shown).
  static std::vector<std::pair<float, int>> digitsOf(const ArchiveLayer& t) {
    std::vector<std::pair<float, int>> digits;
    for (engine::Node* child : t.children()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (!sprite || child->localZOrder() != ArchiveLayer::kMarkZ) continue;
      for (int d = 0; d <= 9; ++d)
        if (sprite->texture() && sprite->texture() == engine::ImageCache::instance().load(
                                                          "score/score" + std::to_string(d) + "-2.png"))
          digits.emplace_back(child->position().x, d);
    }
    std::sort(digits.begin(), digits.end());
    return digits;
  }
  // Centre pixel of a thumbnail's decoded ink, the right way up.
  static std::array<std::uint8_t, 4> inkCentre(const ArchiveLayer& t) {
    const engine::Image& image = t.ink()->texture()->image();
    const std::uint8_t* p = image.at(image.width / 2, image.height / 2);
    return {p[0], p[1], p[2], p[3]};
  }
  void tapAt(engine::Vec2 design, engine::Vec2 end) {
    director().touchBegan(1, pixel(design));
    director().touchMoved(1, pixel((design + end) / 2));
    director().touchEnded(1, pixel(end));
  }

  // Both are set by runStrip() and replaced on each call, so the helpers need a runStrip() first,
  // and thumbnails fetched before a second call must not be used after it.
  ArchiveScrollLayer* strip_ = nullptr;
  engine::ScrollView* view_ = nullptr;
};

TEST_F(ArchiveStripTest, ThumbnailsStandNewestFirstOneSlotApart) {
  for (const Screen screen : kScreens) {
    useScreen(screen.width, screen.height);
    const float s = fit().fixRate;
    for (const int stored : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << ", " << stored << " stored");
      // Only the count is stored, without scores or pictures: a small count is enough to get that
      // many thumbnails.
      SaveData::saveInt(save_keys::attemptCount(kPlayer, kCharacter), stored);
      runStrip();
      EXPECT_EQ(strip_->thumbnailCount(), stored);
      // The judgement's one-second-later step adds the new attempt at the left.
      strip_->makeArchive(stored + 1);
      resize();
      const int count = stored + 1;
      ASSERT_EQ(strip_->thumbnailCount(), count);
      for (int attempt = 1; attempt <= count; ++attempt) {
        ASSERT_NE(thumbnail(attempt), nullptr) << attempt;
        // Slot centres count from the newest: with 4 attempts at s = 1, attempt 4 stands at 35 and
        // attempt 1 at 35 + 70 × 3 = 245.
        EXPECT_NEAR(thumbnail(attempt)->position().x, 35 * s + 70 * s * static_cast<float>(count - attempt),
                    1e-3);
        EXPECT_NEAR(thumbnail(attempt)->position().y, 35 * s, 1e-3);
      }
      // The container is never narrower than the view, so a short strip leaves nothing to scroll.
      EXPECT_NEAR(view_->innerContainerSize().width, std::max(70 * s * count, view_->viewSize().width), 1e-3);
    }
  }
}

TEST_F(ArchiveStripTest, DigitsAndStampFollowTheScore) {
  struct Case {
    int score;
    std::vector<std::pair<float, int>> digits;  // at s = 1
    int grade;
  };
  // The digits stand 10 apart, left of the centre, beside the stamp in the corner.
  const Case cases[] = {
      {100, {{-16, 1}, {-6, 0}, {4, 0}}, 1},
      {45, {{-6, 4}, {4, 5}}, 3},
      {7, {{4, 7}}, 3},
      {0, {{4, 0}}, 3},
      {85, {{-6, 8}, {4, 5}}, 1},
      {84, {{-6, 8}, {4, 4}}, 2},
      {65, {{-6, 6}, {4, 5}}, 2},
      {64, {{-6, 6}, {4, 4}}, 3},
      // Damaged records: no negative and nothing over 100 is shown.
      {-15, {{4, 0}}, 3},
      {250, {{-16, 1}, {-6, 0}, {4, 0}}, 1},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) storeAttempt(i + 1, cases[i].score);
  runStrip();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].score);
    ASSERT_NE(scrolledTo(i + 1), nullptr);
    const ArchiveLayer& t = *thumbnail(i + 1);
    EXPECT_EQ(digitsOf(t), cases[i].digits);
    EXPECT_EQ(t.grade(), cases[i].grade);
    const std::string stamp =
        "stamp/stamp" + std::to_string(t.grade()) + "_" + std::to_string(t.stampVariant() + 1) + ".png";
    // The stamp's ring whole inside the thumbnail's top right quarter.
    const engine::Rect frame = t.children().front()->boundingBox();
    const bool stampShown = std::any_of(t.children().begin(), t.children().end(), [&](engine::Node* child) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      const engine::Rect box = child->boundingBox();
      return sprite && sprite->texture() == engine::ImageCache::instance().load(stamp) && box.minX() > 0 &&
             box.minY() > 0 && box.maxX() <= frame.maxX() && box.maxY() <= frame.maxY();
    });
    EXPECT_TRUE(stampShown) << stamp;
  }
}

TEST_F(ArchiveStripTest, StampVariantsSpreadOverAttemptsAndRepeatOnARebuild) {
  constexpr int kStored = 30;
  for (int attempt = 1; attempt <= kStored; ++attempt) storeAttempt(attempt, 90);
  runStrip();
  std::vector<int> variants;
  for (int attempt = 1; attempt <= kStored; ++attempt)
    variants.push_back(scrolledTo(attempt)->stampVariant());
  for (const int variant : {0, 1, 2})
    EXPECT_GE(std::count(variants.begin(), variants.end(), variant), 5) << variant;
  runStrip();
  for (int attempt = kStored; attempt >= 1; --attempt)
    EXPECT_EQ(scrolledTo(attempt)->stampVariant(), variants[attempt - 1]);
}

TEST_F(ArchiveStripTest, DigitPlacesAreTruncatedOnANarrowScreen) {
  useScreen(1080, 1920);
  storeAttempt(1, 100);
  runStrip();
  // s = 0.84375: −6·s ± 10·s = −13.5, −5.1, 3.4 and 30·s = 25.3 are cut to whole points.
  EXPECT_EQ(digitsOf(*thumbnail(1)), (std::vector<std::pair<float, int>>{{-13, 1}, {-5, 0}, {3, 0}}));
  for (engine::Node* child : thumbnail(1)->children()) {
    const bool digit = child->localZOrder() == ArchiveLayer::kMarkZ && child->scaleX() == 0.5f;
    if (digit) {
      EXPECT_EQ(child->position().y, 25);
    }
  }
}

TEST_F(ArchiveStripTest, InkIsDecodedAtTheSizeItIsShown) {
  // The stored picture of each screen case: w·k × h·k pixels for a frame-sized paper.
  for (const Screen screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
    useScreen(screen.width, screen.height);
    const float k = director().contentScaleFactor();
    const float paperPoints = engine::Sprite::create("frame.png")->contentSize().width;
    // The cast drops less than one pixel, which is why the size shown is compared with the frame's
    // within half a point below.
    const int picturePixels = static_cast<int>(paperPoints * k);
    writePaper(1, {20, 20, 20, 255}, picturePixels);
    storeAttempt(1, 90);
    runStrip();
    frames(ArchiveLayer::kFramesToRead + 1);
    const ArchiveLayer& t = *thumbnail(1);
    ASSERT_TRUE(t.inkShown());
    // The ink fills its frame alike on every screen: both are shown at 72.5/260 of their size.
    const float shown = picturePixels / k * 72.5f / 260;
    EXPECT_NEAR(shown, paperPoints * 72.5f / 260, 0.5f);
    EXPECT_NEAR(t.ink()->contentSize().width * t.ink()->scaleX(), shown, 1e-2);
    EXPECT_NEAR(t.ink()->contentSize().height * t.ink()->scaleY(), shown, 1e-2);
    const float screenPixels = shown * static_cast<float>(screen.width) / fit().visibleSize.width;
    // Rounded up, so that the decoded ink has no fewer pixels than the screen gives it.
    EXPECT_EQ(t.ink()->texture()->pixelWidth(), static_cast<int>(std::ceil(screenPixels)));
    EXPECT_LT(t.ink()->texture()->pixelWidth(), picturePixels);
    EXPECT_TRUE(t.ink()->isFlippedY());
    EXPECT_EQ(inkCentre(t), (std::array<std::uint8_t, 4>{20, 20, 20, 255}));
  }
}

TEST_F(ArchiveStripTest, ShrinkingKeepsTheInkColourAtItsEdges) {
  // Half transparent white, half opaque black: averaging plain colours would give grey ink.
  engine::Image picture(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = picture.at(x, y);
      const bool ink = x >= 2;
      p[0] = p[1] = p[2] = ink ? 0 : 255;
      p[3] = ink ? 255 : 0;
    }
  // Colours are weighted by alpha: the white pixels weigh nothing, so the ink stays black, while
  // alpha is the plain mean, 4 × 255 / 8 = 127.5, cut to 127.
  const engine::Image shrunk = shrunkImage(picture, 1, 1);
  ASSERT_EQ(shrunk.width, 1);
  const std::uint8_t* p = shrunk.at(0, 0);
  EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{0, 0, 0, 127}));
  // Asking for more than the picture has leaves it at its own width; it is never enlarged here.
  EXPECT_EQ(shrunkImage(picture, 8, 8).width, 4);
}

TEST_F(ArchiveStripTest, AThumbnailWithoutItsPictureShowsStampDigitsAndThatItWasNotSaved) {
  struct Case {
    const char* what;
    const char* contents;  // null: no file at all
  };
  const Case cases[] = {{"missing", nullptr}, {"not a picture", "garbage, not a PNG"}, {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Files::remove(paperPath(1));
    if (c.contents) writable_.write(paperName(1), c.contents);
    storeAttempt(1, 45);
    testsupport::LogCapture log;
    runStrip();
    frames(5);
    const ArchiveLayer& t = *thumbnail(1);
    EXPECT_FALSE(t.inkShown());
    EXPECT_EQ(t.ink()->contentSize(), (engine::Size{}));
    EXPECT_EQ(digitsOf(t).size(), 2u);
    EXPECT_EQ(t.children().size(), 6u);  // frame, empty ink, note, stamp, two digits
    const auto* note = dynamic_cast<const engine::Label*>(t.missingNote());
    ASSERT_NE(note, nullptr) << "a blank paper is taken for an attempt without ink";
    EXPECT_EQ(note->string(), LocalizedString("picture_not_saved"));
    EXPECT_TRUE(note->isVisible());
    const auto mentions = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
      return line.find(paperName(1)) != std::string::npos;
    });
    EXPECT_EQ(mentions, 1);
  }
}

TEST_F(ArchiveStripTest, APictureStillBeingWrittenIsReadOnceItLands) {
  storeAttempt(1, 90);
  // A slow write of the picture, as the judgement's is, still running when the strip is built.
  engine::PendingWrites::instance().submit(paperPath(1), [] {
    // The delay keeps the write going while the strip is built and its first frame runs; the file
    // appears only once this function has returned its bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine::Image image(64, 64);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) image.at(x, y)[3] = 255;
    return engine::encodePng(image, true);
  });
  testsupport::LogCapture log;
  runStrip();
  frames(1);
  // Blocks until the file is there, so that the frames counted next do not depend on the machine's
  // speed.
  engine::PendingWrites::waitFor(paperPath(1));
  frames(ArchiveLayer::kFramesToRead + 1);
  EXPECT_TRUE(thumbnail(1)->inkShown());
  // A missing picture is logged once, as the test above shows, so an empty log means that the
  // strip waited for the write instead of trying the file too early.
  EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
}

TEST_F(ArchiveStripTest, InkIsReadOnePictureAFrameNearTheWindowAndFreedFarFromIt) {
  constexpr int kStored = 30;
  for (int attempt = 1; attempt <= kStored; ++attempt) {
    writePaper(attempt, {10, 10, 10, 255});
    storeAttempt(attempt, 70);
  }
  runStrip();
  frames(ArchiveLayer::kFramesToRead);
  EXPECT_TRUE(inkedAttempts().empty());  // read on a worker, shown a few frames later
  frames(1);
  // A single picture after the first possible frame shows that reads are spread over frames,
  // beginning with the newest attempt.
  EXPECT_EQ(inkedAttempts(), std::vector<int>{kStored});  // the newest, at the left of the window
  frames(20);
  // 248 points of window show slots 0..3; one more slot is read ahead.
  EXPECT_EQ(inkedAttempts(), (std::vector<int>{26, 27, 28, 29, 30}));
  // The far end of the strip, where slots 26..29 hold attempts 4..1 and slot 25, attempt 5, is the
  // one read ahead. The exact list also proves that the ink of 26..30 has been freed.
  view_->setContainerPosition(view_->minimumPosition());
  frames(20);
  EXPECT_EQ(inkedAttempts(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// However many attempts are stored, only the slots in or near the window
// hold a thumbnail, each where its slot is, and scrolling moves them along.
TEST_F(ArchiveStripTest, OnlyTheSlotsNearTheWindowHoldThumbnails) {
  constexpr int kStored = ArchiveScrollLayer::kMaxAttempts;
  {
    engine::StoreBatch batch;
    for (int attempt = 1; attempt <= kStored; ++attempt) storeAttempt(attempt, 60);
  }
  runStrip();
  ASSERT_EQ(strip_->thumbnailCount(), kStored);
  const float s = fit().fixRate;
  // The window shows four slots; three more on either side keep their ink.
  const int fewest = thumbnailsMade();
  EXPECT_GE(fewest, 4);
  EXPECT_LE(fewest, 12);
  for (const int attempt : {kStored, kStored - 3}) {
    ASSERT_NE(thumbnail(attempt), nullptr) << attempt;
    EXPECT_NEAR(thumbnail(attempt)->position().x, 35 * s + 70 * s * static_cast<float>(kStored - attempt),
                1e-2);
  }
  EXPECT_EQ(thumbnail(kStored - 20), nullptr);

  // Half way along, then back: those far behind are let go, those ahead made.
  ASSERT_NE(scrolledTo(1000), nullptr);
  EXPECT_NEAR(thumbnail(1000)->position().x, 35 * s + 70 * s * (kStored - 1000), 1e-2);
  EXPECT_EQ(thumbnail(kStored), nullptr);
  EXPECT_LE(thumbnailsMade(), 12);
  ASSERT_NE(scrolledTo(kStored), nullptr);
  EXPECT_EQ(thumbnail(1000), nullptr);

  // A new attempt while scrolled away gets its slot; its thumbnail comes with the window.
  scrolledTo(1000);
  strip_->makeArchive(kStored + 1);
  resize();
  EXPECT_EQ(strip_->thumbnailCount(), kStored + 1);
  EXPECT_EQ(thumbnail(kStored + 1), nullptr);
  ASSERT_NE(thumbnail(1000), nullptr);
  EXPECT_NEAR(thumbnail(1000)->position().x, 35 * s + 70 * s * (kStored + 1 - 1000), 1e-2) << "moved a slot";
  ASSERT_NE(scrolledTo(kStored + 1), nullptr);
  EXPECT_NEAR(thumbnail(kStored + 1)->position().x, 35 * s, 1e-2);
}

TEST_F(ArchiveStripTest, ADamagedAttemptCountIsBoundedByTheRecordsPresent) {
  struct Case {
    const char* what;
    int stored;
    int scored;      // attempts 1..scored have a score key
    int picturedAt;  // an attempt that left only its picture, or 0
    int firstShown, lastShown;
  };
  const Case cases[] = {
      {"hostile count, three attempts", 1'000'000'000, 3, 0, 1, 3},
      {"hostile count, a fourth attempt with only its picture", 1'000'000'000, 3, 4, 1, 4},
      {"count past the cap whose latest attempt exists", 2500, 0, 2500,
       2500 - ArchiveScrollLayer::kMaxAttempts + 1, 2500},
      {"negative count", -5, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::KeyValueStore::closeShared();
    std::filesystem::remove_all(writable_.path());
    std::filesystem::create_directories(writable_.path());
    SaveData::saveInt(save_keys::player(), kPlayer);
    SaveData::saveInt(save_keys::character(), kCharacter);
    for (int attempt = 1; attempt <= c.scored; ++attempt) storeAttempt(attempt, 50);
    if (c.picturedAt) writePaper(c.picturedAt, {0, 0, 0, 255});
    SaveData::saveInt(save_keys::attemptCount(kPlayer, kCharacter), c.stored);
    testsupport::LogCapture log;
    runStrip();
    const int expected = c.lastShown - c.firstShown + 1;
    EXPECT_EQ(strip_->thumbnailCount(), expected);
    if (expected > 0) {
      ASSERT_NE(thumbnail(c.lastShown), nullptr);
      EXPECT_NEAR(thumbnail(c.lastShown)->position().x, 35 * fit().fixRate, 1e-3);
      resize();
      view_->setContainerPosition(view_->minimumPosition());
      strip_->update(0);
      ASSERT_NE(thumbnail(c.firstShown), nullptr) << "the oldest shown attempt ends the strip";
      EXPECT_EQ(thumbnail(c.firstShown - 1), nullptr);
    }
    const auto mentions = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
      return line.find("attempt count") != std::string::npos;
    });
    EXPECT_EQ(mentions, c.stored > ArchiveScrollLayer::kMaxAttempts ? 1 : 0);
  }
}

TEST_F(ArchiveStripTest, AfterTheRecordsAreErasedANewFirstAttemptShowsItsOwnInk) {
  writePaper(1, {200, 30, 30, 255});
  storeAttempt(1, 90);
  runStrip();
  frames(ArchiveLayer::kFramesToRead + 1);
  EXPECT_EQ(inkCentre(*thumbnail(1)), (std::array<std::uint8_t, 4>{200, 30, 30, 255}));
  // Whatever else showed the old picture (the stored-attempt view) may have left it in the image cache.
  engine::ImageCache::instance().load(paperPath(1));

  // Erasing sets the keys to 0 and deletes the pictures; the next attempt is 1 again.
  SaveData::saveInt(save_keys::attemptCount(kPlayer, kCharacter), 0);
  SaveData::saveInt(save_keys::attemptScore(kPlayer, kCharacter, 1), 0);
  // The new picture takes the same path as the old one, so the old file must really be gone before
  // it is written.
  ASSERT_TRUE(engine::Files::remove(paperPath(1)));
  writePaper(1, {30, 30, 200, 255});
  storeAttempt(1, 60);

  runStrip();
  frames(ArchiveLayer::kFramesToRead + 1);
  // Both rounds use one path, so ink taken from a cache entry for that path would still be the red
  // 200, 30, 30.
  EXPECT_EQ(inkCentre(*thumbnail(1)), (std::array<std::uint8_t, 4>{30, 30, 200, 255}));
}

TEST_F(ArchiveStripTest, ATapOnAThumbnailReportsItsAttemptAndADragOnlyScrolls) {
  for (int attempt = 1; attempt <= 8; ++attempt) storeAttempt(attempt, 80);
  runStrip();
  std::vector<int> tapped;
  strip_->setTapCallback([&](int attempt) { tapped.push_back(attempt); });
  frames(1);
  view_->setContainerPosition({-100, 0});
  // Thumbnails are hit where they are drawn after scrolling.
  const auto drawnAt = [&](int attempt) { return thumbnail(attempt)->convertToWorldSpace({0, 0}); };
  const engine::Vec2 six = drawnAt(6);
  ASSERT_TRUE(view_->viewContains(six));

  tapAt(six, six);
  EXPECT_EQ(tapped, std::vector<int>{6});
  // Less than 10 points of wander is still a tap, on what lies under the finger at the end.
  tapped.clear();
  tapAt(drawnAt(5), drawnAt(5) + engine::Vec2{6, 5});
  EXPECT_EQ(tapped, std::vector<int>{5});
  // The stamp in the corner belongs to its thumbnail too.
  tapped.clear();
  const auto& marks = thumbnail(4)->children();
  const auto corner = std::find_if(marks.begin(), marks.end(), [](const engine::Node* child) {
    return child->localZOrder() == ArchiveLayer::kMarkZ && child->scaleX() != 0.5f;
  });
  ASSERT_NE(corner, marks.end());
  const engine::Vec2 stamp = thumbnail(4)->convertToWorldSpace((*corner)->position() + engine::Vec2{4, 4});
  tapAt(stamp, stamp);
  EXPECT_EQ(tapped, std::vector<int>{4});

  tapped.clear();
  const float before = view_->containerPosition().x;
  director().touchBegan(1, pixel(six));
  for (int step = 1; step <= 8; ++step) director().touchMoved(1, pixel(six - engine::Vec2{5.0f * step, 0}));
  director().touchEnded(1, pixel(six - engine::Vec2{40, 0}));
  EXPECT_TRUE(tapped.empty());
  EXPECT_LT(view_->containerPosition().x, before - 30);

  // Thumbnails scrolled out of the window, and the space below the strip, open nothing.
  tapped.clear();
  const engine::Vec2 outsideLeft = drawnAt(8);
  ASSERT_FALSE(view_->viewContains(outsideLeft));
  tapAt(outsideLeft, outsideLeft);
  const engine::Vec2 belowStrip = six - engine::Vec2{0, 60};
  tapAt(belowStrip, belowStrip);
  EXPECT_TRUE(tapped.empty());
}

}  // namespace
