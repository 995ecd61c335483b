#include "practice/guide_discs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"

namespace {

// Where the guide picture's pixels fall on the grid: 0.98 pixels a unit about its centre.
constexpr float kGuideUnitsAcross = 481.6f;
constexpr float kGuideCentreUnit = 240.8f;
// The disc's ring reaches past its radius by half its two-pixel line.
constexpr float kRingPixels = 1.5f;

std::string guideName(int character) {
  char name[64];
  std::snprintf(name, sizeof name, "guide/guide_ca%d.png", character);
  return name;
}

// The round disc of the guide picture about `centre` (guide pixels); the
// guide keeps every line clear of it, so the cut shows the disc alone.
engine::Image discOf(const engine::Image& guide, engine::Vec2 centre, float radius) {
  const int half = static_cast<int>(std::ceil(radius));
  engine::Image disc(2 * half + 1, 2 * half + 1);
  const int left = static_cast<int>(std::lround(centre.x)) - half;
  const int top = static_cast<int>(std::lround(centre.y)) - half;
  for (int y = 0; y < disc.height; ++y)
    for (int x = 0; x < disc.width; ++x) {
      const int gx = left + x, gy = top + y;
      if (gx < 0 || gy < 0 || gx >= guide.width || gy >= guide.height) continue;
      const float d = std::hypot(static_cast<float>(x - half), static_cast<float>(y - half));
      const float edge = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      const std::uint8_t* from = guide.at(gx, gy);
      std::uint8_t* to = disc.at(x, y);
      std::copy(from, from + 3, to);
      to[3] = static_cast<std::uint8_t>(std::lround(from[3] * edge));
    }
  return disc;
}

}  // namespace

GuideDiscs guideDiscsOf(int character, const ModelStrokes& model, const PageGeometry& geometry) {
  GuideDiscs discs;
  // Read from its file, not through the cache: the cached picture may have let
  // its pixels go, and reading them back into it would hold them past the cache's budget.
  const engine::Image picture =
      engine::decodeImageFile(engine::Files::instance().fullPath(guideName(character)));
  if (picture.empty()) return discs;
  const float pixelsPerUnit = static_cast<float>(picture.width) / kGuideUnitsAcross;
  const float radius = model.discRadius * pixelsPerUnit + kRingPixels;
  for (const ModelStroke& stroke : model.strokes) {
    const engine::Vec2 centre{picture.width / 2.0f + (stroke.disc.x - kGuideCentreUnit) * pixelsPerUnit,
                              picture.height / 2.0f + (stroke.disc.y - kGuideCentreUnit) * pixelsPerUnit};
    discs.textures.emplace_back(engine::Texture::create(discOf(picture, centre, radius)));
  }
  const float gridAcross = geometry.gridPoint(kGuideUnitsAcross, 0).x - geometry.gridPoint(0, 0).x;
  // Shown as the guide sprite shows its picture: at the content scale factor.
  const float guideWidth =
      static_cast<float>(picture.width) / engine::Director::instance().contentScaleFactor();
  discs.scale = gridAcross / guideWidth;
  return discs;
}
