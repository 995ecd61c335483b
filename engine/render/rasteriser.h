#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/band_pool.h"
#include "engine/render/blend.h"
#include "engine/render/kept_copies.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

// Pixels inside [x0, x1) × [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// The texel columns and weights of an upright picture's pixel columns, the
// same on every row. Columns are numbered from `lowest` and run monotonically.
struct ColumnTable {
  std::vector<int> first, second;
  std::vector<std::uint8_t> weight;
  int lowest = 0, highest = 0;
  bool rising = true;
};

// One queued drawing operation, in the pixels of its target.
struct RasterCommand {
  enum class Kind { Clear, Fill, Copy, Upright, Sampled };
  Kind kind = Kind::Fill;
  Blend blend = Blend::Alpha;
  // Pixels it may touch: its bounds within the clip and the target.
  PixelBox box;
  // The covered area when it is not the whole box (Fill and Sampled): a convex polygon.
  int cornerCount = 0;
  Vec2 corners[4];
  std::shared_ptr<const PixelBuffer> source;
  // Upright: its columns, and the pixel its texel positions are measured from.
  std::shared_ptr<const ColumnTable> columns;
  int originX = 0, originY = 0;
  // Texel position at a pixel centre p: s = s0 + sx·p.x + sy·p.y, t likewise
  // (for Upright, p from the origin).
  double s0 = 0, sx = 0, sy = 0, t0 = 0, tx = 0, ty = 0;
  // Copy: texel (copyX + stepX·x, copyY + stepY·y) goes to pixel (x, y).
  int copyX = 0, copyY = 0, stepX = 1, stepY = 1;
  // The fill colour, or the tint of a texture, premultiplied.
  std::uint8_t colour[4] = {255, 255, 255, 255};
  bool tinted = false;
};

// Draws into premultiplied pixel buffers. Drawing is queued and carried out
// when the pixels are needed (flush): the target is cut into bands of rows and
// the pool draws every queued command into each band. A pixel's value depends
// only on the commands and their order, never on the bands, so every thread
// count gives the same bytes.
//
// Scaled upright pictures start on a whole pixel and take a size on a fine
// grid, so their pixels depend on what they show and their size alone; one
// drawn again at a size is resampled once into a kept copy, made on the pool
// before the bands, and copied on whole pixels from then on.
class Rasteriser {
 public:
  Rasteriser(int width, int height, int threads);

  PixelBuffer& screen() { return *screen_; }
  // The buffer drawn into; the screen unless another was set.
  void setTarget(std::shared_ptr<PixelBuffer> target);
  const PixelBuffer& target() const { return *target_; }
  void setClip(const PixelBox* clip);

  void clear(Color4 color);
  void fillQuad(const Vec2 corners[4], Color4 color, Blend blend);
  // `uv` are texture coordinates 0..1 of the corners (v down).
  void drawTexture(std::shared_ptr<const PixelBuffer> source, const Vec2 corners[4], const Vec2 uv[4],
                   Color4 tint, Blend blend);
  // Carries out every queued command.
  void flush();
  // Carries out every queued command, and counts what follows as the next frame.
  void finishFrame();
  int threads() const { return pool_.threads(); }

 private:
  void queueTriangleOrQuad(RasterCommand command, const Vec2* corners, int count,
                           const std::shared_ptr<const PixelBuffer>& source, const Vec2* texel);
  // Lands a scaled upright picture on whole pixels and a fine grid of sizes,
  // and draws it from a kept copy when it has one.
  void queueResampled(RasterCommand command, const Vec2* corners, const Vec2* texel);
  // Queues a picture drawn along the pixel axes, dropping what it hides.
  void queueUpright(RasterCommand command);
  PixelBox limits() const;
  // Resamples the copies made since the last flush.
  void fillKeptCopies();
  void drawBand(int y0, int y1);

  // A kept copy to resample before the bands are drawn.
  struct Fill {
    std::shared_ptr<PixelBuffer> copy;
    RasterCommand command;
  };

  std::shared_ptr<PixelBuffer> screen_;
  std::shared_ptr<PixelBuffer> target_;
  bool clipped_ = false;
  PixelBox clip_;
  std::vector<RasterCommand> queue_;
  KeptCopies kept_;
  std::vector<Fill> fills_;
  BandPool pool_;
};

}  // namespace engine
