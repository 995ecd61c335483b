#include "practice/page_layout.h"

#include <algorithm>

#include "engine/sprite/sprite.h"
#include "practice/archive_layer.h"

namespace {

// Shares of a digit picture its ink spans across, and what it takes for one
// digit to follow another closely, as written numbers do.
constexpr float kDigitAdvance = 0.8f;
// The design sizes of the caption (13·s, two characters) and the counter
// (20·s, two digits: five seconds a stroke) as shown, and a digit's width
// as a share of the size.
constexpr float kCaptionSize = 13, kCounterSize = 20, kCounterDigit = 0.6f;
// The model's largest side on a 2:3 screen, per unit of fixRate: the 56-point
// picture of the original layout at 1.3.
constexpr float kLargestModel = 72.8f;

engine::Rect centred(engine::Vec2 centre, engine::Size size) {
  return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}

engine::Size scaled(engine::Size size, float scale) { return {size.width * scale, size.height * scale}; }

engine::Size pictureSize(const char* name) { return engine::Sprite::create(name)->contentSize(); }

}  // namespace

PageLayout PageLayout::of(const PageGeometry& geometry, const Pictures& pictures) {
  PageLayout layout;
  const ScreenFit& fit = geometry.fit;
  layout.fit = fit;
  const engine::Size frame = geometry.frameSize, retry = geometry.retryButtonSize;
  const float s = fit.fixRate, W = fit.visibleSize.width, H = fit.visibleSize.height;
  const float Ox = fit.visibleOrigin.x, Oy = fit.visibleOrigin.y, Cx = fit.visibleCenter.x;
  const float top = Oy + H, margin = 3 * s;

  layout.banner = {{Ox, top - pictures.banner.height}, {W, pictures.banner.height}};
  layout.back = centred({Ox + W * 290 / 320, Oy + (1 - s) * 13 + H * 464 / 480}, pictures.back);
  const engine::Vec2 paperCentre = geometry.paperCentre();
  layout.paper = centred(paperCentre, frame);

  const float bandBottom = layout.paper.maxY(), bandTop = layout.banner.minY();
  layout.band = {{Ox, bandBottom}, {W, std::max(0.0f, bandTop - bandBottom)}};
  const float middle = bandBottom + layout.band.size.height / 2;
  const float room = std::max(0.0f, layout.band.size.height - 2 * margin);

  // The count keeps the place the panel has always given it, left above the paper.
  const float captionX = Cx - frame.width / 2 + W * 22 / 320;
  const float textScale = std::min(1.0f, room / (kCounterSize * s));
  layout.caption = centred({captionX, middle}, scaled({2 * kCaptionSize * s, kCaptionSize * s}, textScale));
  // The counter a little right of where the panel had it: there the two
  // labels' boxes met.
  layout.counter = centred({captionX + W * 25 / 320 + kCounterDigit * kCounterSize * s, middle},
                           scaled({3 * kCounterDigit * kCounterSize * s, kCounterSize * s}, textScale));

  // The score takes the band's right, short of the stamp that lands on the
  // paper's corner; its digits shrink to the band's height where it is low.
  const float scoreRight = paperCentre.x + frame.width / 2 - 20 * s;
  const engine::Size digit = pictures.digit;
  layout.digitScale = digit.height > 0 ? std::min(1.0f, room / digit.height) : 1;
  layout.digitAdvance = kDigitAdvance * digit.width * layout.digitScale;
  const float scoreWidth = 2 * layout.digitAdvance + digit.width * layout.digitScale;
  layout.score = {{scoreRight - scoreWidth, middle - digit.height * layout.digitScale / 2},
                  {scoreWidth, digit.height * layout.digitScale}};

  // The model between the two, as large as the band and that room allow.
  const float beside = std::min(Cx - layout.counter.maxX(), layout.score.minX() - Cx) - margin;
  const float side = std::max(0.0f, std::min({kLargestModel * s, room, 2 * beside}));
  layout.model = centred({Cx, middle}, {side, side});

  // Beside the paper there is 30·s on either side: the side buttons and the
  // guide button shrink to it.
  const float sideRoom = std::max(0.0f, (W - frame.width) / 2 - margin / 2);
  auto fitting = [&](engine::Size size) {
    return size.width > 0 ? std::min(1.0f, sideRoom / size.width) : 1.0f;
  };
  layout.buttonScale = fitting(pictures.sideButton);
  layout.guideScale = fitting(pictures.guide);
  const float leftX = Ox + sideRoom / 2 + margin / 4, rightX = Ox + W - sideRoom / 2 - margin / 4;
  const engine::Size button = scaled(pictures.sideButton, layout.buttonScale);
  layout.previous = centred({leftX, paperCentre.y}, button);
  layout.next = centred({rightX, paperCentre.y}, button);
  const engine::Size guide = scaled(pictures.guide, layout.guideScale);
  layout.guide = centred({rightX, layout.next.minY() - margin - guide.height / 2}, guide);

  // The strip's row stands at 80 points as it always has, but never closer
  // to the paper than a margin, nor below the visible bottom.
  // The thumbnails' marks reach above their row; the window shows them whole.
  const float thumbnailTop = 35 * s + std::max(frame.height * ArchiveLayer::kThumbnailScale / 2,
                                               30 * s + pictures.thumbnailDigit.height / 4);
  const float stripHeight = std::max(geometry.stripHeight(), thumbnailTop);
  float stripBottom = 80 - retry.height / 2;
  stripBottom = std::min(stripBottom, layout.paper.minY() - margin - stripHeight);
  stripBottom = std::max(stripBottom, Oy + margin);
  layout.retry = centred({Ox + 40, stripBottom + retry.height / 2}, retry);
  const float stripLeft = layout.retry.maxX();
  layout.strip = {{stripLeft, stripBottom}, {Ox + W - stripLeft, stripHeight}};
  return layout;
}

PageLayout PageLayout::of(const PageGeometry& geometry) {
  Pictures pictures;
  pictures.banner = pictureSize("back2.png");
  pictures.back = pictureSize("backBtn.png");
  pictures.sideButton = pictureSize("btn_left.png");
  pictures.guide = pictureSize("guideBtn.png");
  pictures.digit = pictureSize("score/score0_1.png");
  pictures.thumbnailDigit = pictureSize("score/score0-2.png");
  return of(geometry, pictures);
}

engine::Vec2 PageLayout::digitCentre(int index, int digits) const {
  // Right-aligned in the score's room, so that 9 and 99 end where 100 does.
  const float right = score.maxX() - digitAdvance * static_cast<float>(digits - 1 - index);
  return {right - (score.maxX() - score.minX() - 2 * digitAdvance) / 2, score.minY() + score.size.height / 2};
}
