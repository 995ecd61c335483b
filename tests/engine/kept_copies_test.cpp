// Scaled upright pictures drawn again from kept, resampled copies: the same
// pixels as resampling afresh, wherever the picture moves, and never stale.

#include <gtest/gtest.h>

#include <array>

#include "engine/base/ref.h"
#include "engine/render/kept_copies.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using engine::Blend;
using engine::Color4;
using engine::Image;
using engine::Renderer;
using engine::Vec2;

// Corners go round from (x0, y1), in the same order as the texture corners below, so corner i of
// the box shows texture corner i and y1 pairs with v = 1. Changing one order without the others
// would turn or flip the picture.
std::array<Vec2, 4> box(float x0, float y0, float x1, float y1) {
  return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
}
const std::array<Vec2, 4> kWholeTexture = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
// Only u is exchanged between the two sides, so the picture is mirrored left to right and keeps
// its top and bottom.
const std::array<Vec2, 4> kMirrored = {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};

engine::Ptr<engine::Texture> textureOf(Image image) {
  engine::Ptr<engine::Texture> texture = engine::Texture::create(std::move(image));
  // The pool is drained only after the Ptr has taken its own hold, so that the Ptr alone decides
  // how long the texture lives.
  engine::ReleasePool::drain();
  return texture;
}

// Ink on clear, with soft edges, so that skipped and blended pixels both show.
Image ink(int width, int height) {
  // Alpha follows the distance to the nearest side: 0 on the border, 100 one pixel in, then 180 or
  // 255. In a 13 by 11 picture, pixel (2, 3) is 2 from the nearest side and its sum 5 divides by
  // five, so it gets 180. Red and green wrap past 255, which still leaves neighbouring pixels
  // different.
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.at(x, y);
      const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
      p[0] = static_cast<std::uint8_t>(x * 23), p[1] = static_cast<std::uint8_t>(y * 31), p[2] = 90;
      p[3] = static_cast<std::uint8_t>(edge == 0 ? 0 : edge == 1 ? 100 : (x + y) % 5 == 0 ? 180 : 255);
    }
  return image;
}

TEST(KeptCopies, ADrawnAgainOrMovedPictureGivesTheSamePixelsAsResamplingAfresh) {
  const auto picture = textureOf(ink(13, 11));
  struct Case {
    const char* name;
    float width, height;
    Color4 tint;
    Blend blend;
    bool mirrored, clipped;
  };
  const Case cases[] = {
      {"enlarged", 21.9f, 18.6f, {255, 255, 255, 255}, Blend::Alpha, false, false},
      {"shrunk, tinted", 9.3f, 7.7f, {200, 120, 255, 160}, Blend::Alpha, false, false},
      {"mirrored and added", 30.2f, 14.1f, {255, 255, 255, 200}, Blend::Additive, true, false},
      {"clipped", 25.5f, 25.5f, {255, 255, 255, 255}, Blend::Alpha, false, true},
  };
  for (const Case& c : cases) {
    const auto frame = [&](Renderer& renderer, float x, float y) {
      renderer.clear({40, 80, 120, 255});
      // The clip spans 12 to 32 across and 9 to 39 down. At (10, 8) it cuts the 25.5 pixel picture
      // on the left, top and right, but at (17, 13) only on the right, so a copy holding just the
      // part first shown would fail once moved.
      if (c.clipped) renderer.pushClip({{12, 9}, {20, 30}});
      renderer.drawTexture(*picture, box(x, y, x + c.width, y + c.height).data(),
                           (c.mirrored ? kMirrored : kWholeTexture).data(), c.tint, c.blend);
      if (c.clipped) renderer.popClip();
      return renderer.readPixels().pixels;
    };
    auto kept = Renderer::createInMemory(64, 48, 2);
    // A size gets no copy at first sight, as the find tests below show. This frame is therefore
    // resampled afresh, the second makes the copy and the moved one can be drawn from it.
    const auto first = frame(*kept, 10, 8);
    EXPECT_EQ(frame(*kept, 10, 8), first) << c.name << ": drawn again";
    const auto moved = frame(*kept, 17, 13);
    // A new renderer has no copies from the frames above, so its first frame is an independent
    // reference for the moved picture.
    auto fresh = Renderer::createInMemory(64, 48, 1);
    EXPECT_EQ(frame(*fresh, 17, 13), moved) << c.name << ": moved";
    // Guards the comparisons: if nothing were drawn, all the frames would be equal and the other
    // checks would pass. The fraction below works by rounding, 10.3 to 10 and 7.8 to 8.
    EXPECT_NE(moved, first) << c.name << ": the picture should show";
    // Less than half a pixel off lands on the same pixels.
    EXPECT_EQ(frame(*fresh, 10.3f, 7.8f), first) << c.name << ": off by a fraction";
  }
}

// A copy large enough to be resampled in pieces on several threads.
TEST(KeptCopies, ALargeCopyMadeOnManyThreadsGivesThePixelsOfOneThreadResamplingAfresh) {
  const auto picture = textureOf(ink(53, 41));
  const auto frame = [&](Renderer& renderer) {
    renderer.clear({40, 80, 120, 255});
    renderer.drawTexture(*picture, box(13, 9, 613.4f, 409.7f).data(), kMirrored.data(), {255, 255, 255, 255},
                         Blend::Alpha);
    return renderer.readPixels().pixels;
  };
  auto fresh = Renderer::createInMemory(640, 480, 1);
  const auto expected = frame(*fresh);
  auto kept = Renderer::createInMemory(640, 480, 4);
  // This result is dropped on purpose. The draw only counts as the first sight of the size, so
  // that the next one makes the copy and the one after reuses it.
  frame(*kept);
  EXPECT_EQ(frame(*kept), expected) << "made";
  EXPECT_EQ(frame(*kept), expected) << "copied";
}

TEST(KeptCopies, APictureDrawnIntoAgainIsNotShownFromAnOldCopy) {
  auto renderer = Renderer::createInMemory(32, 32, 1);
  SDL_Texture* target = renderer->createTargetTexture(8, 8);
  ASSERT_NE(target, nullptr);
  struct TargetTexture : engine::Texture {
    TargetTexture(SDL_Texture* device, unsigned generation) {
      setPixelSize(8, 8);
      setDeviceTexture(device, generation);
    }
  };
  engine::Ptr<TargetTexture> shown(new TargetTexture(target, renderer->generation()));
  // The object starts with the reference from new and the Ptr adds its own. Giving up the first
  // leaves the Ptr as sole owner.
  shown->release();
  // Fills the 8 by 8 target, returns to the screen and draws the target enlarged to 12 by 12, so
  // that it has to be resampled. The pixel read back, (10, 10), is the middle of the box from 4 to
  // 16.
  const auto showAfterFilling = [&](Color4 colour) {
    renderer->setTarget(target);
    renderer->clear(colour);
    renderer->setTarget(nullptr);
    renderer->clear({0, 0, 0, 255});
    renderer->drawTexture(*shown, box(4, 4, 16, 16).data(), kWholeTexture.data(), {255, 255, 255, 255},
                          Blend::Alpha);
    const Image screen = renderer->readPixels();
    const std::uint8_t* p = screen.at(10, 10);
    return Color4{p[0], p[1], p[2], p[3]};
  };
  // Blue is shown twice to get past the first sight, so a copy can exist by the time red is drawn.
  // A stale copy would then still read blue.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(showAfterFilling({0, 0, 255, 255}), (Color4{0, 0, 255, 255}));
  EXPECT_EQ(showAfterFilling({255, 0, 0, 255}), (Color4{255, 0, 0, 255}));
}

TEST(KeptCopies, CopiesStayWithinTheirBudgetLettingTheLeastRecentlyUsedGo) {
  const int side = 10;
  const std::size_t copyBytes = side * side * 4;
  // Each copy takes 10 * 10 * 4 = 400 bytes, so the budget of 1200 holds exactly three.
  engine::KeptCopies kept(3 * copyBytes);
  const auto source = std::make_shared<const engine::PixelBuffer>(4, 4);
  const auto keyOf = [&](int n) {
    engine::ResampleKey key;
    key.source = source.get();
    // Only the key's size changes with n, while the side passed to find stays 10. The keys are
    // thus distinct but every copy costs the same.
    key.width64 = key.height64 = 640 + n;
    return key;
  };
  // Set by find: true when the returned copy is new or out of date and the caller has to fill its
  // pixels, false when they can be used as they are.
  bool made = false;
  EXPECT_EQ(kept.find(keyOf(0), source, side, side, made), nullptr) << "no copy at first sight";
  const auto copy = kept.find(keyOf(0), source, side, side, made);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(made);
  EXPECT_EQ(kept.find(keyOf(0), source, side, side, made), copy);
  EXPECT_FALSE(made) << "made once";
  // Two calls per key, one for the first sight and one to make the copy. Keys 0, 1 and 2 fill the
  // budget; then 3 pushes out 1, 4 pushes out 2 and 5 pushes out 3, because key 0 is used again in
  // each round. Copies 0, 4 and 5 remain.
  for (int n = 1; n <= 5; ++n) {
    kept.find(keyOf(n), source, side, side, made);
    kept.find(keyOf(n), source, side, side, made);
    // Used between the others, the first copy stays.
    EXPECT_EQ(kept.find(keyOf(0), source, side, side, made), copy);
    EXPECT_LE(kept.heldBytes(), 3 * copyBytes);
  }
  EXPECT_EQ(kept.heldBytes(), 3 * copyBytes);
  EXPECT_NE(kept.find(keyOf(5), source, side, side, made), nullptr);
  EXPECT_EQ(kept.find(keyOf(1), source, side, side, made), nullptr) << "the oldest went";
}

// An off-screen picture written on every frame keeps one copy at its size,
// made again in the same memory, and costs no more copies than a still one.
TEST(KeptCopies, APictureDrawnIntoSinceTakesOverItsOldCopyToBeMadeAgain) {
  const int side = 10;
  engine::KeptCopies kept(1 << 20);
  const auto source = std::make_shared<engine::PixelBuffer>(4, 4);
  // The revision is read at the time of the call, so raising it on the source changes every key
  // made afterwards.
  const auto keyAt = [&](std::int64_t size) {
    engine::ResampleKey key;
    key.source = source.get();
    key.revision = source->revision;
    key.width64 = key.height64 = size;
    return key;
  };
  bool made = false;
  EXPECT_EQ(kept.find(keyAt(640), source, side, side, made), nullptr);
  const auto copy = kept.find(keyAt(640), source, side, side, made);
  ASSERT_NE(copy, nullptr);
  for (int revision = 1; revision <= 3; ++revision) {
    ++source->revision;
    // One call is enough here, since the size was already seen under the earlier revision. The
    // same buffer comes back, to be filled again.
    EXPECT_EQ(kept.find(keyAt(640), source, side, side, made), copy) << "revision " << revision;
    EXPECT_TRUE(made) << "its pixels are out of date";
    EXPECT_EQ(kept.find(keyAt(640), source, side, side, made), copy);
    EXPECT_FALSE(made);
    EXPECT_EQ(kept.heldBytes(), copy->bytes.size());
  }
  // Seen once before it was drawn into, it is seen twice at that size.
  EXPECT_EQ(kept.find(keyAt(700), source, side, side, made), nullptr);
  ++source->revision;
  EXPECT_NE(kept.find(keyAt(700), source, side, side, made), nullptr);
  EXPECT_TRUE(made);
  // Another picture under the same key (a new one at a freed address) takes nothing of it.
  const engine::ResampleKey gone = keyAt(640);
  const auto other = std::make_shared<engine::PixelBuffer>(4, 4);
  engine::ResampleKey same = gone;
  // The key still names the first picture's address, one revision on, which is just the case where
  // the loop above got its old copy back. Only the buffer passed beside the key differs, so find
  // has to compare the owner and not the address alone.
  ++same.revision;
  EXPECT_EQ(kept.find(same, other, side, side, made), nullptr) << "another picture's copy was handed out";
}

}  // namespace

namespace {

// A frame of more pictures than the budget holds (a scrolled list of large
// pictures): the copies kept stay kept, and no frame makes copies again.
TEST(KeptCopies, AFrameOfMorePicturesThanTheBudgetKeepsItsCopiesInsteadOfMakingThemAgain) {
  const int side = 10;
  const std::size_t copyBytes = side * side * 4;
  engine::KeptCopies kept(3 * copyBytes);
  const auto source = std::make_shared<const engine::PixelBuffer>(4, 4);
  const auto keyOf = [&](int n) {
    engine::ResampleKey key;
    key.source = source.get();
    key.width64 = key.height64 = 640 + n;
    return key;
  };
  constexpr int kPictures = 5;
  for (int frame = 0; frame < 6; ++frame) {
    // Marks the start of a frame. Were copies simply dropped by last use, five pictures drawn in
    // turn with room for three would each lose their copy shortly before needing it again.
    kept.nextFrame();
    int made = 0, shown = 0;
    for (int n = 0; n < kPictures; ++n) {
      bool fresh = false;
      if (kept.find(keyOf(n), source, side, side, fresh)) ++shown;
      made += fresh ? 1 : 0;
    }
    EXPECT_LE(kept.heldBytes(), 3 * copyBytes);
    // Frame 0 is the first sight of all the pictures and frame 1 makes the copies that fit, so the
    // steady state starts at frame 2: three shown from copies, two without.
    if (frame >= 2) {
      EXPECT_EQ(made, 0) << "frame " << frame << " made copies again";
      EXPECT_EQ(shown, 3) << "frame " << frame << " kept fewer copies than the budget holds";
    }
  }
}

}  // namespace

namespace {

// A page left behind (its pictures gone) holds none of its copies past the next frame.
TEST(KeptCopies, TheCopiesOfPicturesThatAreGoneAreLetGoAtTheNextFrame) {
  const int side = 10;
  engine::KeptCopies kept(1 << 20);
  auto gone = std::make_shared<const engine::PixelBuffer>(4, 4);
  const auto still = std::make_shared<const engine::PixelBuffer>(4, 4);
  // Both pictures use the same size, so the source address is all that separates their keys.
  const auto keyOf = [](const engine::PixelBuffer* source) {
    engine::ResampleKey key;
    key.source = source;
    key.width64 = key.height64 = 640;
    return key;
  };
  bool made = false;
  kept.nextFrame();
  for (int i = 0; i < 2; ++i) {
    kept.find(keyOf(gone.get()), gone, side, side, made);
    kept.find(keyOf(still.get()), still, side, side, made);
  }
  ASSERT_EQ(kept.heldBytes(), 2u * side * side * 4);
  // The test gives up its only reference, but the copy is expected to go at nextFrame, taking the
  // held bytes from 800 to 400.
  gone.reset();
  kept.nextFrame();
  EXPECT_EQ(kept.heldBytes(), 1u * side * side * 4);
  EXPECT_NE(kept.find(keyOf(still.get()), still, side, side, made), nullptr) << "a live picture's copy went";
  EXPECT_FALSE(made);
}

}  // namespace
