/*
 * Checks the arithmetic behind screen layout and the text of link addresses. The layout test
 * launches the game at each size before it asks for ScreenFit::current, since the values follow
 * the screen; the scale and address tests call free functions and need no fixture.
 */
#include "app/screen_fit.h"

#include <gtest/gtest.h>

#include "app/build_info.h"
#include "screens/link_address.h"
#include "tests/screens/screen_fixture.h"

namespace {

class ScreenFitTest : public ScreenTest {};

TEST_F(ScreenFitTest, LayoutValuesAndPlacementOnEachScreen) {
  struct Case {
    int width, height;
    float fixRate;
    engine::Vec2 low, high;  // fixPoint(50, 93) and fixPoint(70, 300)
  };
  // At 1080x1920 the visible width is 1080 * 480 / 1920 = 270, so fixRate is 270 / 320 = 0.84375.
  // The left edge is then (320 - 270) / 2 = 25, and x = 50 becomes 25 + 50 * 0.84375 = 67.1875.
  const Case cases[] = {
      {640, 960, 1, {50, 93}, {70, 300}},
      {1080, 1920, 0.84375f, {67.1875f, 115.96875f}, {84.0625f, 300}},
      {1536, 2048, 1, {50, 82.6667f}, {70, 266.6667f}},
  };
  for (const Case& c : cases) {
    launch(c.width, c.height);
    const ScreenFit fit = ScreenFit::current();
    const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_FLOAT_EQ(fit.fixRate, c.fixRate) << screen;
    EXPECT_NEAR(fit.visibleCenter.x, 160, 1e-3) << screen;
    EXPECT_NEAR(fit.visibleCenter.y, 240, 1e-3) << screen;
    const engine::Vec2 low = fit.fixPoint(50, 93), high = fit.fixPoint(70, 300);
    EXPECT_NEAR(low.x, c.low.x, 1e-3) << screen;
    EXPECT_NEAR(low.y, c.low.y, 1e-3) << screen;
    EXPECT_NEAR(high.x, c.high.x, 1e-3) << screen;
    EXPECT_NEAR(high.y, c.high.y, 1e-3) << screen;
  }
}

TEST(ScaleMeasureTest, SmallerOverLargerPerSideInEitherOrder) {
  // Neither size is larger on both sides, so each side must pick its own divisor: 270 / 300 = 0.9
  // and 400 / 480 = 0.8333.
  for (const auto& [a, b] : {std::pair{engine::Size{270, 480}, engine::Size{300, 400}},
                             std::pair{engine::Size{300, 400}, engine::Size{270, 480}}}) {
    const engine::Size ratio = scaleMeasure(a, b);
    EXPECT_FLOAT_EQ(ratio.width, 0.9f);
    EXPECT_NEAR(ratio.height, 0.8333f, 1e-4);
  }
  EXPECT_EQ(scaleMeasure({320, 480}, {320, 480}), (engine::Size{1, 1}));
}

TEST(LinkAddressTest, QueryValuesArePercentEncodedAndStorePagesNameTheBuildsIds) {
  EXPECT_EQ(percentEncoded("Az09-._~"), "Az09-._~");
  // Encoding works byte by byte, so é gives two escapes, and a percent sign is itself escaped.
  EXPECT_EQ(percentEncoded("a b&c=d/é#?%"), "a%20b%26c%3Dd%2F%C3%A9%23%3F%25");
  EXPECT_EQ(informationPageAddress("com.example.app", "1.0 beta&x=1"),
            "https://" + std::string(build_info::infoHost()) +
                "/app.html?app=com.example.app&ver=1.0%20beta%26x%3D1");
  // The argument is two above the index of the linked id: 2 names id 0 and 4 names id 2, while 5
  // gives an empty address.
  EXPECT_EQ(storePageAddress(2), "market://details?id=" + std::string(build_info::linkedAppId(0)));
  EXPECT_EQ(storePageAddress(4), "market://details?id=" + std::string(build_info::linkedAppId(2)));
  EXPECT_EQ(storePageAddress(5), "");
}

}  // namespace
