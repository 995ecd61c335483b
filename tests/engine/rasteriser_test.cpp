// The in-memory renderer: coverage, sampling, blending, clipping, targets, threads.

#include <gtest/gtest.h>

#include <array>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using engine::Blend;
using engine::Color4;
using engine::Image;
using engine::Renderer;
using engine::Vec2;
using Pixel = std::array<std::uint8_t, 4>;

// Returns the four bytes by value, so the result stays good even when the image is a temporary
// such as a fresh readPixels() frame.
Pixel at(const Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Corners bottom-left, bottom-right, top-right, top-left of an upright box.
std::array<Vec2, 4> box(float x0, float y0, float x1, float y1) {
  // Pixel rows count downwards, so the bottom corners take the larger y. kWholeTexture lists its
  // corners in the same order with v = 1 at the bottom, which is what keeps a plain draw upright.
  return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
}
const std::array<Vec2, 4> kWholeTexture = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};

// The same box turned by `degrees` about its centre.
std::array<Vec2, 4> turned(std::array<Vec2, 4> corners, float degrees) {
  // The midpoint of two opposite corners is the centre, whichever corner comes first. With y
  // pointing down, a positive angle turns the box clockwise on the screen.
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  for (Vec2& p : corners) {
    const Vec2 d = p - centre;
    p = {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y};
  }
  return corners;
}

Image pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.at(x, y);
      // The sums wrap at 256, giving colours that change from texel to texel so that a shifted or
      // swapped texel shows. Alpha is 255 in every third column and otherwise 90 or more for the
      // heights used here, never 0, since a test below divides by it.
      p[0] = static_cast<std::uint8_t>(x * 37 + y * 11), p[1] = static_cast<std::uint8_t>(y * 53);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 29),
      p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 255 : 90 + y * 7);
    }
  return image;
}

// Held by the caller alone: no frame loop drains the release pool here.
engine::Ptr<engine::Texture> textureOf(Image image) {
  engine::Ptr<engine::Texture> texture = engine::Texture::create(std::move(image));
  // The Ptr has to take its own reference first: draining gives up the pool's reference, and that
  // would free a texture nobody else held.
  engine::ReleasePool::drain();
  return texture;
}

class RasteriserTest : public ::testing::Test {
 protected:
  // Tests run on one thread here; the last argument is the thread count, varied only in the
  // threads test at the end. Each test gets a new fixture and so a new renderer.
  std::unique_ptr<Renderer> renderer = Renderer::createInMemory(64, 48, 1);
  void draw(const engine::Texture& texture, const std::array<Vec2, 4>& corners, Color4 tint = {},
            Blend blend = Blend::Alpha) {
    renderer->drawTexture(texture, corners.data(), kWholeTexture.data(), tint, blend);
  }
};

TEST_F(RasteriserTest, AWholePixelTranslationCopiesTexelsExactlyFlippedOrNot) {
  const Image source = pattern(9, 7);
  const auto texture = textureOf(source);
  struct Case {
    const char* name;
    std::array<Vec2, 4> uv;
    bool flipX, flipY;
  };
  // Only the texture coordinates change between cases. In "mirrored" the left corners take u = 1,
  // so pixel column 0 shows texel column 8; in "upside down" the bottom corners take v = 0, so row
  // 0 shows texel row 6.
  const Case cases[] = {
      {"plain", kWholeTexture, false, false},
      {"mirrored", {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}, true, false},
      {"upside down", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, false, true},
  };
  for (const Case& c : cases) {
    renderer->clear({0, 0, 0, 0});
    // The box is 9 by 7 pixels, the size of the texture, and sits on whole pixels, so each pixel
    // centre falls on one texel centre and filtering has nothing to mix.
    const auto corners = box(5, 3, 14, 10);
    renderer->drawTexture(*texture, corners.data(), c.uv.data(), {}, Blend::Alpha);
    const Image frame = renderer->readPixels();
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const Pixel expected = at(source, c.flipX ? 8 - x : x, c.flipY ? 6 - y : y);
        const Pixel got = at(frame, 5 + x, 3 + y);
        // Straight colour goes through premultiplied pixels and back: alpha is exact, colour within rounding.
        ASSERT_EQ(got[3], expected[3]) << c.name << " at " << x << "," << y;
        // Dividing by alpha magnifies the rounding of the premultiplied value: an opaque texel may
        // be off by 1, one with alpha 90 by up to 2.
        for (int i = 0; i < 3; ++i) ASSERT_NEAR(got[i], expected[i], 255.0 / expected[3]) << c.name;
      }
    // The box covers x from 5 up to but not including 14 and y from 3 up to but not including 10,
    // so the pixels just outside must still be clear.
    EXPECT_EQ(at(frame, 4, 3)[3], 0) << c.name;
    EXPECT_EQ(at(frame, 14, 3)[3], 0) << c.name;
    EXPECT_EQ(at(frame, 5, 10)[3], 0) << c.name;
  }
}

TEST_F(RasteriserTest, AnEnlargedPictureFlippedMatchesTheFlippedImageDrawnPlain) {
  // Enlarged pictures blend each texture row once and keep it for the next
  // pixel rows; flipped, the rows come in the other order.
  const Image source = pattern(9, 7);
  Image flippedX = source, flippedY = source;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      std::copy(source.at(8 - x, y), source.at(8 - x, y) + 4, flippedX.at(x, y));
      std::copy(source.at(x, 6 - y), source.at(x, 6 - y) + 4, flippedY.at(x, y));
    }
  struct Case {
    const char* name;
    Image mirrored;
    std::array<Vec2, 4> uv;
  };
  const Case cases[] = {
      {"mirrored", flippedX, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
      {"upside down", flippedY, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
  };
  const auto texture = textureOf(source);
  // Scaling by 4.5 and 5.25 puts the far edges at x 43.5 and y 38.75, inside the 64 by 48 frame,
  // and makes sampling positions fall between texels.
  const auto corners = box(3, 2, 3 + 9 * 4.5f, 2 + 7 * 5.25f);
  for (const Case& c : cases) {
    renderer->clear({0, 0, 0, 255});
    renderer->drawTexture(*texture, corners.data(), c.uv.data(), {}, Blend::Alpha);
    const Image flipped = renderer->readPixels();
    renderer->clear({0, 0, 0, 255});
    // The temporary Ptr keeps this texture alive until the end of the statement, which covers the
    // whole draw call.
    draw(*textureOf(c.mirrored), corners);
    const Image plain = renderer->readPixels();
    int worst = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
      worst = std::max(worst, std::abs(plain.pixels[i] - flipped.pixels[i]));
    // Mirrored sampling positions round a little differently, no more.
    EXPECT_LE(worst, 3) << c.name;
  }
}

TEST_F(RasteriserTest, FilteringIsPremultipliedSoTransparentTexelsLendNoColour) {
  // Opaque red beside fully transparent green: straight-alpha filtering would turn the edge greenish.
  Image image(2, 1);
  const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 0};
  std::copy(texels, texels + 8, image.pixels.begin());
  const auto texture = textureOf(image);
  renderer->clear({0, 0, 0, 0});
  // Each texel is stretched to 20 pixels, with the texel centres at x 10 and 30. Alpha falls
  // between those two; outside them the nearest texel is used unmixed, which the checks at x 2 and
  // 38 rely on.
  draw(*texture, box(0, 0, 40, 10));
  const Image frame = renderer->readPixels();
  int blendedEdge = 0;
  for (int x = 0; x < 40; ++x) {
    const Pixel p = at(frame, x, 5);
    // With no alpha there is no colour to recover, so these pixels are judged on alpha alone.
    if (p[3] == 0) continue;
    EXPECT_EQ(p[1], 0) << "x " << x;
    EXPECT_GE(p[0], 254) << "x " << x;
    blendedEdge += p[3] > 0 && p[3] < 255;
  }
  // Bilinear: a gradual edge over the middle half, not a nearest-texel step.
  EXPECT_GT(blendedEdge, 10);
  EXPECT_EQ(at(frame, 2, 5), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(at(frame, 38, 5)[3], 0);
}

TEST_F(RasteriserTest, BlendsTintsAndAddsByTheRules) {
  Image white(1, 1);
  // Every sample of an all-white opaque texture is full strength, so a textured draw yields just
  // the tint and can be worked out by hand.
  std::fill(white.pixels.begin(), white.pixels.end(), 255);
  const auto texture = textureOf(white);
  struct Case {
    const char* name;
    Color4 below, tint;
    Blend blend;
    bool fill;
    Pixel expected;
  };
  // Alpha weighs the source by a/255: red at 128 over blue gives 128 red and 255 * 127/255 = 127
  // blue, and 200 at half opacity over black gives 100. Additive keeps what is below in full: 10 +
  // 255 * 51/255 = 61, while 200 + 100 stops at 255.
  const Case cases[] = {
      {"half red over blue", {0, 0, 255, 255}, {255, 0, 0, 128}, Blend::Alpha, true, {128, 0, 127, 255}},
      {"tinted picture", {0, 0, 0, 255}, {255, 128, 0, 255}, Blend::Alpha, false, {255, 128, 0, 255}},
      {"tint at half opacity", {0, 0, 0, 255}, {200, 100, 50, 128}, Blend::Alpha, false, {100, 50, 25, 255}},
      {"additive saturates",
       {200, 100, 0, 255},
       {100, 100, 100, 255},
       Blend::Additive,
       true,
       {255, 200, 100, 255}},
      {"additive picture by its alpha",
       {10, 10, 10, 255},
       {255, 255, 255, 51},
       Blend::Additive,
       false,
       {61, 61, 61, 255}},
  };
  for (const Case& c : cases) {
    renderer->clear(c.below);
    const auto corners = box(10, 10, 20, 20);
    if (c.fill) {
      renderer->fillQuad(corners.data(), c.tint, c.blend);
    } else {
      draw(*texture, corners, c.tint, c.blend);
    }
    const Pixel got = at(renderer->readPixels(), 15, 15);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1) << c.name << " channel " << i;
  }
}

TEST_F(RasteriserTest, EdgesSharedByNeighboursAreCoveredOnce) {
  // Half-transparent quads side by side: a pixel drawn twice would come out darker.
  struct Case {
    const char* name;
    float degrees;
  };
  for (const Case& c : {Case{"upright", 0}, Case{"turned", 33}}) {
    renderer->clear({0, 0, 0, 255});
    // Fractional edges cut through pixels, so the renderer has to decide which quad owns each
    // pixel along the split. Turned by 33 degrees the pair still fits, its lowest corner near y
    // 39.
    const float left = 20.2f, split = 31.37f, right = 44.9f, top = 16.6f, bottom = 30.1f;
    renderer->fillQuad(turned(box(left, top, split, bottom), c.degrees).data(), {255, 255, 255, 128});
    auto second = box(split, top, right, bottom);
    // Turned about the first quad's centre so that the two still share their edge.
    const Vec2 centre{(left + split) / 2, (top + bottom) / 2};
    const float cs = std::cos(c.degrees * 3.14159265f / 180), sn = std::sin(c.degrees * 3.14159265f / 180);
    for (Vec2& p : second) {
      const Vec2 d = p - centre;
      p = {centre.x + cs * d.x - sn * d.y, centre.y + sn * d.x + cs * d.y};
    }
    renderer->fillQuad(second.data(), {255, 255, 255, 128});
    const Image frame = renderer->readPixels();
    int covered = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t red = at(frame, x, y)[0];
        // One coat of white at 128 over black gives 128 and a second would give about 192. Any
        // other value also fails, so an edge pixel is either fully painted or left alone, with no
        // partial coverage.
        ASSERT_TRUE(red == 0 || red == 128) << c.name << " at " << x << "," << y << ": " << int(red);
        covered += red == 128;
      }
    // The union's area, give or take its boundary.
    EXPECT_NEAR(covered, (right - left) * (bottom - top), 20) << c.name;
  }
}

TEST_F(RasteriserTest, ClipsNestAndAnEmptyClipDrawsNothing) {
  renderer->clear({0, 0, 0, 255});
  // Clips are an origin and a size: the first spans x 10 to 40 and y 10 to 30, the second x 20 to
  // 60 and y 0 to 25. Together they leave x 20 to 40 and y 10 to 25.
  renderer->pushClip({{10, 10}, {30, 20}});
  renderer->pushClip({{20, 0}, {40, 25}});
  const auto all = box(0, 0, 64, 48);
  renderer->fillQuad(all.data(), {255, 0, 0, 255});
  renderer->pushClip({{0, 0}, {5, 5}});  // outside the others: empty
  // Green must leave no trace: the pixel check below accepts only red or black. An empty
  // intersection therefore cannot be treated as no clip at all.
  renderer->fillQuad(all.data(), {0, 255, 0, 255});
  renderer->popClip();
  renderer->popClip();
  renderer->popClip();
  const Image frame = renderer->readPixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 20 && x < 40 && y >= 10 && y < 25;
      ASSERT_EQ(at(frame, x, y), (Pixel{static_cast<std::uint8_t>(inside ? 255 : 0), 0, 0, 255}))
          << x << "," << y;
    }
}

TEST_F(RasteriserTest, ATargetKeepsWhatWasDrawnIntoItAndIsDrawnLikeAPicture) {
  SDL_Texture* target = renderer->createTargetTexture(8, 8);
  ASSERT_NE(target, nullptr);
  renderer->setTarget(target);
  renderer->clear({0, 0, 0, 0});
  const auto half = box(0, 0, 4, 8);
  renderer->fillQuad(half.data(), {0, 0, 255, 255});
  // While a target is set, readPixels reads the target, hence the width of 8 and not 64.
  const Image inside = renderer->readPixels();
  ASSERT_EQ(inside.width, 8);
  EXPECT_EQ(at(inside, 1, 1), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(at(inside, 6, 1), (Pixel{0, 0, 0, 0}));
  renderer->setTarget(nullptr);

  // A texture whose device copy is the target, the way render targets show themselves.
  struct TargetTexture : engine::Texture {
    TargetTexture(SDL_Texture* device, unsigned generation) {
      setPixelSize(8, 8);
      setDeviceTexture(device, generation);
    }
  };
  engine::Ptr<TargetTexture> shown(new TargetTexture(target, renderer->generation()));
  // A new object starts with one reference and the Ptr adds its own. Giving up the first leaves
  // the Ptr as sole owner, with no pool involved.
  shown->release();
  renderer->clear({255, 255, 255, 255});
  // Drawn at its own size, so screen x 17 shows target column 1, filled blue, and x 22 shows
  // column 6, which is transparent and lets the white through.
  draw(*shown, box(16, 16, 24, 24));
  const Image screen = renderer->readPixels();
  EXPECT_EQ(at(screen, 17, 17), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(at(screen, 22, 17), (Pixel{255, 255, 255, 255}));
}

TEST_F(RasteriserTest, SkippedScreenDrawsLeaveTheScreenButNotTargets) {
  renderer->clear({0, 0, 255, 255});
  SDL_Texture* target = renderer->createTargetTexture(4, 4);
  renderer->setScreenDrawsSkipped(true);
  const auto all = box(0, 0, 64, 48);
  // Clearing counts as a screen draw too: had it gone through, the blue from before would be lost
  // even with the fill skipped.
  renderer->clear({0, 0, 0, 255});
  renderer->fillQuad(all.data(), {255, 0, 0, 255});
  renderer->setTarget(target);
  renderer->fillQuad(all.data(), {0, 255, 0, 255});
  EXPECT_EQ(at(renderer->readPixels(), 1, 1), (Pixel{0, 255, 0, 255}));
  renderer->setTarget(nullptr);
  renderer->setScreenDrawsSkipped(false);
  EXPECT_EQ(at(renderer->readPixels(), 1, 1), (Pixel{0, 0, 255, 255}));
}

TEST(RasteriserThreads, TheSameSceneGivesTheSamePixelsWithOneTwoAndEightThreads) {
  const auto picture = textureOf(pattern(23, 17));
  const auto draw = [&](int threads) {
    auto renderer = Renderer::createInMemory(301, 257, threads);
    // If the renderer settled for fewer threads, the comparisons below would pass without testing
    // anything.
    EXPECT_EQ(renderer->threads(), threads);
    renderer->clear({30, 60, 90, 255});
    for (int i = 0; i < 60; ++i) {
      // Positions run from -10 to 279 across and -10 to 249 down, with sizes up to about 60, so
      // some shapes hang over the frame's edges.
      const float x = static_cast<float>((i * 47) % 290) - 10, y = static_cast<float>((i * 71) % 260) - 10;
      const float size = 9.5f + static_cast<float>(i % 9) * 6.3f;
      const auto corners = turned(box(x, y, x + size, y + size * 0.8f), static_cast<float>(i * 17 % 360));
      const Color4 tint{255, static_cast<std::uint8_t>(255 - i * 3), 200,
                        static_cast<std::uint8_t>(120 + i * 2)};
      // Additive and alpha blending mixed make overlapping pixels depend on drawing order, so
      // threads that finished shapes out of order would change the picture.
      const Blend blend = i % 5 == 0 ? Blend::Additive : Blend::Alpha;
      if (i % 4 == 0) renderer->pushClip({{20, 15}, {240, 200}});
      if (i % 7 == 0) {
        renderer->fillQuad(corners.data(), tint, blend);
      } else {
        // Every third upright: copied, shrunk or enlarged, upside down or not.
        const float sx = 1 + static_cast<float>(i % 4) * 0.45f - 0.45f,
                    sy = 0.7f + static_cast<float>(i / 3 % 3) * 0.6f;
        const auto upright = box(x, y, x + 23 * sx, y + 17 * sy);
        const std::array<Vec2, 4> upsideDown = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        renderer->drawTexture(*picture, i % 3 ? corners.data() : upright.data(),
                              (i % 2 ? kWholeTexture : upsideDown).data(), tint, blend);
      }
      if (i % 4 == 0) renderer->popClip();
    }
    return renderer->readPixels();
  };
  const Image one = draw(1);
  std::size_t distinct = 0;
  // Compares each pixel's red with that of the pixel before it. The buffer holds four bytes a
  // pixel, so the limit of size / 40 asks for a change at more than one pixel in ten.
  for (std::size_t i = 4; i < one.pixels.size(); i += 4) distinct += one.pixels[i] != one.pixels[i - 4];
  ASSERT_GT(distinct, one.pixels.size() / 40) << "the scene should be busy enough to show a difference";
  for (const int threads : {2, 8}) {
    const Image many = draw(threads);
    EXPECT_TRUE(many.pixels == one.pixels) << threads << " threads";
  }
}

}  // namespace
