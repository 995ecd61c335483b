/*
 * Draw calls are turned into row-based commands in a queue and drawn later, in horizontal bands
 * shared out over a thread pool. Queueing clips each command to a pixel box and, for pictures,
 * works out the affine map from pixels to texels, then picks plain copying, upright resampling or
 * free sampling. Scaled upright pictures go through kept copies, which a flush fills before it
 * draws any band. Each band runs the whole queue in order over its own rows, so overlapping
 * pictures keep their order and no two threads write the same target row.
 */
#include "engine/render/rasteriser.h"

#include <cmath>
#include <limits>

#include "engine/render/raster_spans.h"

namespace engine {

namespace {

constexpr double kFixedOne = 65536.0;
// Tolerances for taking a transform as whole-pixel: far below anything visible.
constexpr double kUnitTolerance = 1e-4;
constexpr double kOffsetTolerance = 1e-3;
constexpr int kBandRows = 64;
// Pixels of work worth a piece of its own on another thread: less is drawn
// sooner than a sleeping thread wakes up to take it.
constexpr std::int64_t kPixelsPerPiece = 32 * 1024;
// Below this much work in a frame (about a third of a millisecond on one
// thread) waking the pool costs as much as it saves, and on a busy machine
// more: such a frame is drawn by the calling thread alone.
constexpr std::int64_t kPixelsWorthThePool = 2'000'000;
// Sizes of kept copies are whole 1/64ths of a pixel: finer than anything visible.
constexpr double kSizeGrid = 64.0;
// Kept copies may hold this many screens of pixels.
constexpr std::size_t kKeptScreens = 4;

// Rounded to the nearest 1/65536 (halves upward), without a library call.
std::int64_t toFixed(double texel) {
  // The cast cuts toward zero, so negative values need a step down to act as a floor. For -0.25
  // scaled is -16383.5, the cast gives -16383, and the correction makes it -16384.
  const double scaled = texel * kFixedOne + 0.5;
  const auto truncated = static_cast<std::int64_t>(scaled);
  return truncated > scaled ? truncated - 1 : truncated;
}

// First pixel whose centre is at or after `edge`.
int firstCentreFrom(double edge) { return static_cast<int>(std::ceil(edge - 0.5)); }

// Half-open box of the pixels whose centres lie from the smallest corner up to, but not including,
// the largest. A span from 10.0 to 12.5 gives 10 and 12, so pixels 10 and 11; shapes that share an
// edge do not both claim a pixel. Needs at least one corner.
PixelBox boundsOf(const Vec2* corners, int count) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
  }
  return {firstCentreFrom(x0), firstCentreFrom(y0), firstCentreFrom(x1), firstCentreFrom(y1)};
}

// The diagonals of a parallelogram share their midpoint, so the sums of opposite corners agree.
// One affine map then fits all four corners, and the quad need not be split.
bool isParallelogram(const Vec2 c[4]) {
  const Vec2 closing = c[0] + c[2] - c[1] - c[3];
  return std::abs(closing.x) < 1e-3f && std::abs(closing.y) < 1e-3f;
}

// Sides along the pixel axes, the picture upright or turned a quarter.
bool isAxisAligned(const Vec2 c[4]) {
  // The comparisons are exact, because callers use the box alone as the shape of such a quad: even
  // a slight tilt has to go the way of the general polygon.
  return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
         (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

void premultiply(Color4 color, std::uint8_t out[4]) {
  // Adding 127 rounds to the nearest: 200 at alpha 128 is 25727 / 255 = 100. A full channel gives
  // exactly alpha, so no channel exceeds it.
  out[0] = static_cast<std::uint8_t>((color.r * color.a + 127) / 255);
  out[1] = static_cast<std::uint8_t>((color.g * color.a + 127) / 255);
  out[2] = static_cast<std::uint8_t>((color.b * color.a + 127) / 255);
  out[3] = color.a;
}

// Pixels of row centre `yc` inside a convex polygon, within [x0, x1).
void polygonSpan(const Vec2* v, int count, double yc, int& x0, int& x1) {
  // Twice the signed area. Its sign tells which way the corners run, and `inside` turns the edge
  // functions so that either direction works.
  double area = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % count];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  const double inside = area > 0 ? 1 : -1;
  double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % count];
    // Edge function A·x + B at this row, positive inside.
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    // Each edge keeps the side where slope·x + offset is at least 0. The edge (10, 0) to (10, 20)
    // with `inside` -1 gives slope 20 and offset -200, so lo becomes 10. The strictest edge on
    // each side wins.
    const double slope = -ey * inside, offset = (ex * (yc - a.y) + ey * a.x) * inside;
    if (slope > 0) {
      lo = std::max(lo, -offset / slope);
    } else if (slope < 0) {
      hi = std::min(hi, -offset / slope);
    } else if (offset < 0) {
      // A horizontal edge has no crossing point: the whole row is either in or out, and out means
      // an empty span.
      x1 = x0;
      return;
    }
  }
  // An end that no edge has limited is still infinite and must not be cast to int. The span only
  // ever narrows, and x1 may end up below x0, so callers test for x0 >= x1.
  if (lo > -std::numeric_limits<double>::infinity()) x0 = std::max(x0, firstCentreFrom(lo));
  if (hi < std::numeric_limits<double>::infinity()) x1 = std::min(x1, firstCentreFrom(hi));
}

// A texture row blended along x for the pixels of one picture, valid over pixels [from, to).
struct LerpedRow {
  // -1 matches no texture row, so a fresh slot is never mistaken for a filled one.
  int row = -1;
  int from = 0, to = 0;
  // Indexed from the left of the command's box, four channels a pixel; entries outside [from, to)
  // are leftovers of earlier rows.
  std::vector<std::uint16_t> values;
};

// Buffers one thread reuses from band to band.
struct Scratch {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint16_t> rows;
  LerpedRow lerped[2];
};

// One set of buffers per thread, so bands need no locks. The vectors keep their size and old
// contents between uses; a user must resize them and write before reading.
Scratch& threadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void drawCopyRow(const RasterCommand& command, std::uint8_t* dst, int x0, int x1, int y, Scratch& scratch) {
  const PixelBuffer& source = *command.source;
  // stepY is 1 or -1, so a picture flipped upside down walks the source rows backwards.
  const int row = command.copyY + command.stepY * y;
  int from = 0, to = 0;
  source.visibleColumns(row, from, to);
  // Only the pixels over visible texels change.
  const int firstVisible = command.stepX > 0 ? from - command.copyX : command.copyX - to + 1;
  // Mirrored, pixel x shows texel copyX - x, so the ends swap. With copyX 9 and visible texels [2,
  // 5), texels 4 to 2 fall on pixels 5 to 7, and the range is [5, 8).
  const int lastVisible = command.stepX > 0 ? to - command.copyX : command.copyX - from + 1;
  // dst points at pixel x0 on entry, so it has to move before x0 itself changes.
  dst += (std::max(x0, firstVisible) - x0) * 4;
  x0 = std::max(x0, firstVisible), x1 = std::min(x1, lastVisible);
  if (x0 >= x1) return;
  const int count = x1 - x0;
  const std::uint8_t* texels = source.row(row);
  const std::uint8_t* src = texels + (command.copyX + command.stepX * x0) * 4;
  if (command.stepX < 0 || command.tinted) {
    scratch.pixels.resize(static_cast<std::size_t>(count) * 4);
    if (command.stepX < 0) {
      // Mirrored, the last pixel shows the lowest texel of the run, so reading starts there and
      // goes upward in memory.
      spans::reverse(scratch.pixels.data(), texels + (command.copyX - (x1 - 1)) * 4, count);
    } else {
      // Tinting works in place and the source is shared and read-only, so the texels are copied
      // first.
      std::copy(src, src + count * 4, scratch.pixels.data());
    }
    if (command.tinted) spans::tint(scratch.pixels.data(), count, command.colour);
    src = scratch.pixels.data();
  }
  spans::blend(dst, src, count, command.blend, source.opaque && command.colour[3] == 255);
}

// Works out, once per command, which two texel columns each pixel of a row blends and by how much.
// All rows share the table, which is right only while the column does not depend on y. The box
// must not be empty.
std::shared_ptr<const ColumnTable> columnsOf(const RasterCommand& command) {
  auto table = std::make_shared<ColumnTable>();
  const int width = command.source->width;
  const int count = command.box.x1 - command.box.x0;
  table->first.resize(count), table->second.resize(count), table->weight.resize(count);
  int lowest = width, highest = 0;
  for (int i = 0; i < count; ++i) {
    // Whole numbers stand for texel centres after the half-texel shift. With sx 0.5 and s0 0,
    // pixel 1 lands at 0.25: column 0, next column 1, weight 64. Pixel 0 lands at -0.25: both
    // columns clamp to 0, so its weight of 192 makes no difference.
    const std::int64_t fixed =
        toFixed(command.s0 + command.sx * (command.box.x0 - command.originX + i + 0.5) - 0.5);
    const std::int64_t column = fixed >> 16;
    table->first[i] = static_cast<int>(std::clamp<std::int64_t>(column, 0, width - 1));
    table->second[i] = static_cast<int>(std::clamp<std::int64_t>(column + 1, 0, width - 1));
    table->weight[i] = static_cast<std::uint8_t>((fixed >> (16 - spans::kWeightBits)) & 0xff);
    lowest = std::min({lowest, table->first[i], table->second[i]});
    highest = std::max({highest, table->first[i], table->second[i]});
  }
  // Columns are renumbered from the lowest one used, so row buffers hold just the texels in reach
  // instead of the full source width.
  for (int i = 0; i < count; ++i) table->first[i] -= lowest, table->second[i] -= lowest;
  table->lowest = lowest, table->highest = highest;
  table->rising = command.sx > 0;
  return table;
}

// Pixels [i0, i1) whose texel columns reach the columns [from, to) (numbered
// from the table's lowest); the others take only transparent texels.
void pixelsReaching(const ColumnTable& table, int from, int to, int& i0, int& i1) {
  const int count = static_cast<int>(table.first.size());
  i0 = 0, i1 = count;
  if (from >= to) {
    i1 = 0;
    return;
  }
  // A pixel is a miss only when both its texels are outside. With visible columns [3, 6), a pixel
  // blending 2 and 3 stays.
  const auto before = [&](int i) { return std::max(table.first[i], table.second[i]) < from; };
  const auto after = [&](int i) { return std::min(table.first[i], table.second[i]) >= to; };
  // Monotonic columns: the misses are a run at each end, found by halving.
  const auto runLength = [&](auto misses, bool fromStart) {
    // Finds the length of the run of misses by bisection. This relies on the misses forming one
    // unbroken run from the end it starts at.
    int lo = 0, hi = count;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (misses(fromStart ? mid : count - 1 - mid)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  };
  // In a mirrored picture the first pixels show the highest columns, so the two kinds of miss
  // change ends.
  i0 = table.rising ? runLength(before, true) : runLength(after, true);
  i1 = count - (table.rising ? runLength(after, false) : runLength(before, false));
  if (i1 < i0) i1 = i0;
}

// Texture row `row` blended along x over the pixels it reaches (its own
// range), made in `slot` unless `slot` holds it already.
void lerpRowInto(const RasterCommand& command, int row, LerpedRow& slot) {
  // A slot is known by its row number alone, so it must be reset between commands; a match keeps
  // its values and any widened range.
  if (slot.row == row) return;
  const ColumnTable& columns = *command.columns;
  int from = 0, to = 0, own0 = 0, own1 = 0;
  command.source->visibleColumns(row, from, to);
  pixelsReaching(columns, from - columns.lowest, to - columns.lowest, own0, own1);
  // Noted even when the row reaches no pixels, so an empty row is remembered too and not looked up
  // again for the next pixel row.
  slot.row = row;
  slot.from = own0, slot.to = std::max(own0, own1);
  if (own0 < own1)
    spans::lerpTexels(slot.values.data() + own0 * 4, command.source->row(row) + columns.lowest * 4,
                      columns.first.data() + own0, columns.second.data() + own0, columns.weight.data() + own0,
                      own1 - own0);
}

// Makes the slot's values valid over [i0, i1): outside its own pixels the row contributes nothing.
void widen(LerpedRow& slot, int i0, int i1) {
  // An empty slot has no values worth keeping: collapsing it to i0 lets the fill on the right zero
  // the whole range.
  if (slot.from >= slot.to) slot.from = slot.to = i0;
  // Zero is a transparent premultiplied pixel. Without these fills, leftovers of an earlier
  // texture row would be blended in. The range asked for must cover the slot's own.
  if (i0 < slot.from) std::fill(slot.values.begin() + i0 * 4, slot.values.begin() + slot.from * 4, 0);
  if (i1 > slot.to) std::fill(slot.values.begin() + slot.to * 4, slot.values.begin() + i1 * 4, 0);
  slot.from = std::min(slot.from, i0), slot.to = std::max(slot.to, i1);
}

// The two slots holding texture rows `upper` and `lower`, reusing what the
// previous pixel row left (rows run either way when the picture is flipped).
std::pair<LerpedRow*, LerpedRow*> lerpedPair(const RasterCommand& command, int upper, int lower,
                                             Scratch& scratch) {
  LerpedRow* slots = scratch.lerped;
  // Stepping from rows 4 and 5 to rows 5 and 6, the slot with 5 becomes the upper one and only row
  // 6 is blended anew, over the slot that held 4.
  LerpedRow* above = slots[0].row == upper ? &slots[0] : slots[1].row == upper ? &slots[1] : nullptr;
  LerpedRow* below = slots[0].row == lower ? &slots[0] : slots[1].row == lower ? &slots[1] : nullptr;
  // At the top and bottom edges both rows clamp to the same one, and one slot serves as both.
  if (upper == lower) {
    if (!above) above = &slots[0], lerpRowInto(command, upper, *above);
    return {above, above};
  }
  // A missing row takes the slot the other row does not occupy, so a row about to be reused is not
  // overwritten.
  if (!above) above = below == &slots[0] ? &slots[1] : &slots[0];
  if (!below) below = above == &slots[0] ? &slots[1] : &slots[0];
  lerpRowInto(command, upper, *above);
  lerpRowInto(command, lower, *below);
  return {above, below};
}

// Draws target rows [y0, y1), which must lie within the command's box; the column table must be
// set.
void drawUprightRows(const RasterCommand& command, PixelBuffer& target, int y0, int y1, Scratch& scratch) {
  const PixelBuffer& source = *command.source;
  const int count = command.box.x1 - command.box.x0;
  const ColumnTable& columns = *command.columns;
  const int lowest = columns.lowest, highest = columns.highest;
  // Enlarged (fewer texture rows than pixel rows): blend along x once per texture row.
  const bool enlarged = std::abs(command.ty) < 1;
  for (LerpedRow& slot : scratch.lerped) {
    // Forgets the rows of the previous command or band, whose numbers may belong to another
    // picture or another table.
    slot.row = -1;
    slot.values.resize(static_cast<std::size_t>(count) * 4);
  }
  scratch.rows.resize(static_cast<std::size_t>(highest - lowest + 1) * 4);
  scratch.pixels.resize(static_cast<std::size_t>(count) * 4);
  const bool opaque = source.opaque && command.colour[3] == 255;
  for (int y = y0; y < y1; ++y) {
    // The same half-texel shift as for columns, measured from originY, so the drawing follows a
    // picture whose map starts at its own corner.
    const std::int64_t fixed = toFixed(command.t0 + command.ty * (y - command.originY + 0.5) - 0.5);
    const std::int64_t row = fixed >> 16;
    const int upper = static_cast<int>(std::clamp<std::int64_t>(row, 0, source.height - 1));
    const int lower = static_cast<int>(std::clamp<std::int64_t>(row + 1, 0, source.height - 1));
    const int weight = static_cast<int>((fixed >> (16 - spans::kWeightBits)) & 0xff);
    if (enlarged) {
      const auto [aboveRow, belowRow] = lerpedPair(command, upper, lower, scratch);
      const bool aboveEmpty = aboveRow->from >= aboveRow->to, belowEmpty = belowRow->from >= belowRow->to;
      if (aboveEmpty && belowEmpty) continue;
      // Only rows with something visible count towards the range; the ends of an empty one could
      // stretch it for nothing.
      const int i0 = aboveEmpty   ? belowRow->from
                     : belowEmpty ? aboveRow->from
                                  : std::min(aboveRow->from, belowRow->from);
      const int i1 = aboveEmpty   ? belowRow->to
                     : belowEmpty ? aboveRow->to
                                  : std::max(aboveRow->to, belowRow->to);
      widen(*aboveRow, i0, i1);
      widen(*belowRow, i0, i1);
      const int n = i1 - i0;
      const std::uint16_t* above = aboveRow->values.data();
      const std::uint16_t* below = belowRow->values.data();
      if (!command.tinted && opaque && command.blend == Blend::Alpha) {
        // Nothing to blend: straight into the target.
        spans::lerpLerped(target.row(y) + (command.box.x0 + i0) * 4, above + i0 * 4, below + i0 * 4, n * 4,
                          weight);
        continue;
      }
      spans::lerpLerped(scratch.pixels.data(), above + i0 * 4, below + i0 * 4, n * 4, weight);
      if (command.tinted) spans::tint(scratch.pixels.data(), n, command.colour);
      spans::blend(target.row(y) + (command.box.x0 + i0) * 4, scratch.pixels.data(), n, command.blend,
                   opaque);
    } else {
      // Shrunk, neighbouring pixel rows seldom share texture rows, so there is little to reuse:
      // the two rows are blended first, over the texels in reach, and then the columns.
      int from = 0, to = 0, lowerFrom = 0, lowerTo = 0;
      source.visibleColumns(upper, from, to);
      source.visibleColumns(lower, lowerFrom, lowerTo);
      if (lowerFrom < lowerTo) from = std::min(from, lowerFrom), to = std::max(to, lowerTo);
      int i0 = 0, i1 = 0;
      pixelsReaching(columns, from - lowest, to - lowest, i0, i1);
      if (i0 >= i1) continue;
      const int n = i1 - i0;
      // Columns run steadily one way, so the first and last pixel alone give the lowest and
      // highest texel needed.
      const int t0 =
          std::min({columns.first[i0], columns.second[i0], columns.first[i1 - 1], columns.second[i1 - 1]});
      const int t1 =
          std::max({columns.first[i0], columns.second[i0], columns.first[i1 - 1], columns.second[i1 - 1]});
      // Written at t0, not at the start of the buffer, because the table's columns index `rows`
      // from `lowest`.
      spans::lerpRows(scratch.rows.data() + t0 * 4, source.row(upper) + (lowest + t0) * 4,
                      source.row(lower) + (lowest + t0) * 4, (t1 - t0 + 1) * 4, weight);
      spans::lerpColumns(scratch.pixels.data(), scratch.rows.data(), columns.first.data() + i0,
                         columns.second.data() + i0, columns.weight.data() + i0, n);
      if (command.tinted) spans::tint(scratch.pixels.data(), n, command.colour);
      spans::blend(target.row(y) + (command.box.x0 + i0) * 4, scratch.pixels.data(), n, command.blend,
                   opaque);
    }
  }
}

void drawSampledRow(const RasterCommand& command, std::uint8_t* dst, int x0, int x1, int y,
                    Scratch& scratch) {
  const PixelBuffer& source = *command.source;
  const int count = x1 - x0;
  const double px = x0 + 0.5, py = y + 0.5;
  // Each row starts afresh from the exact map, so rounding does not build up down the picture.
  // Within a row the step is off by at most half of 1/65536: after 2000 pixels, about 0.015 texel.
  const std::int64_t s = toFixed(command.s0 + command.sx * px + command.sy * py - 0.5);
  const std::int64_t t = toFixed(command.t0 + command.tx * px + command.ty * py - 0.5);
  scratch.pixels.resize(static_cast<std::size_t>(count) * 4);
  spans::sampleLine(scratch.pixels.data(), {source.bytes.data(), source.width, source.height}, s, t,
                    toFixed(command.sx), toFixed(command.tx), count);
  if (command.tinted) spans::tint(scratch.pixels.data(), count, command.colour);
  spans::blend(dst, scratch.pixels.data(), count, command.blend, source.opaque && command.colour[3] == 255);
}

void drawCommand(const RasterCommand& command, PixelBuffer& target, int y0, int y1, Scratch& scratch) {
  y0 = std::max(y0, command.box.y0), y1 = std::min(y1, command.box.y1);
  if (y0 >= y1) return;
  // Takes all its rows in one call, since blended texture rows carry over from one pixel row to
  // the next.
  if (command.kind == RasterCommand::Kind::Upright) return drawUprightRows(command, target, y0, y1, scratch);
  for (int y = y0; y < y1; ++y) {
    int x0 = command.box.x0, x1 = command.box.x1;
    // No corners means the box is the exact shape.
    if (command.cornerCount > 0) polygonSpan(command.corners, command.cornerCount, y + 0.5, x0, x1);
    if (x0 >= x1) continue;
    std::uint8_t* dst = target.row(y) + x0 * 4;
    switch (command.kind) {
      case RasterCommand::Kind::Clear:
        spans::set(dst, x1 - x0, command.colour);
        break;
      case RasterCommand::Kind::Fill:
        spans::fill(dst, x1 - x0, command.colour, command.blend);
        break;
      case RasterCommand::Kind::Copy:
        drawCopyRow(command, dst, x0, x1, y, scratch);
        break;
      case RasterCommand::Kind::Sampled:
        drawSampledRow(command, dst, x0, x1, y, scratch);
        break;
      case RasterCommand::Kind::Upright:
        break;
    }
  }
}

// Clears and resamples rows [y0, y1) of a kept copy, then notes their clear ends so copies skip them.
void fillKeptCopyRows(const RasterCommand& command, PixelBuffer& copy, int y0, int y1) {
  // Drawing skips transparent parts and blends the rest, so old contents would show through. One
  // fill covers all the rows, which relies on them lying back to back in memory.
  std::fill(copy.row(y0), copy.row(y0) + static_cast<std::size_t>(y1 - y0) * copy.width * 4, 0);
  drawUprightRows(command, copy, y0, y1, threadScratch());
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = copy.row(y);
    // All four bytes are tested, so a pixel with colour but zero alpha still counts as visible.
    const auto clear = [row](int x) {
      return (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2] | row[x * 4 + 3]) == 0;
    };
    int from = 0, to = copy.width;
    while (from < to && clear(from)) ++from;
    while (to > from && clear(to - 1)) --to;
    // A fully clear row ends with both at the width, an empty range. Each piece writes the entries
    // of its own rows only, so pieces can run side by side.
    copy.visibleFrom[y] = from, copy.visibleTo[y] = to;
  }
}

std::int64_t areaOf(const PixelBox& box) {
  return static_cast<std::int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
}

}  // namespace

// Drawing starts on the screen. The budget for kept copies is in bytes: for 1920 × 1080 it is
// 33,177,600.
Rasteriser::Rasteriser(int width, int height, int threads)
    : screen_(std::make_shared<PixelBuffer>(width, height)),
      target_(screen_),
      kept_(kKeptScreens * static_cast<std::size_t>(width) * height * 4),
      pool_(threads) {}

// What is queued was clipped for the old target and must be drawn there before the switch. Null
// goes back to the screen.
void Rasteriser::setTarget(std::shared_ptr<PixelBuffer> target) {
  flush();
  target_ = target ? std::move(target) : screen_;
}

// Affects only what is queued from now on, because each command's box is clipped as it is queued.
// The box is copied, so the caller need not keep it.
void Rasteriser::setClip(const PixelBox* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

PixelBox Rasteriser::limits() const {
  const PixelBox whole{0, 0, target_->width, target_->height};
  return clipped_ ? whole.intersect(clip_) : whole;
}

void Rasteriser::clear(Color4 color) {
  RasterCommand command;
  command.kind = RasterCommand::Kind::Clear;
  // The whole target, whatever the clip: dropping the queue is right only because nothing of it
  // could remain visible.
  command.box = {0, 0, target_->width, target_->height};
  // A clear that covers everything makes what was queued before it moot.
  queue_.clear();
  // `fills_` stays as it is: copies already taken from `kept_` still need their pixels, even if
  // the commands that asked for them are gone.
  premultiply(color, command.colour);
  queue_.push_back(std::move(command));
}

void Rasteriser::fillQuad(const Vec2 corners[4], Color4 color, Blend blend) {
  if (color.a == 0) return;
  RasterCommand command;
  command.kind = RasterCommand::Kind::Fill;
  command.blend = blend;
  premultiply(color, command.colour);
  if (isParallelogram(corners)) {
    command.box = boundsOf(corners, 4).intersect(limits());
    if (command.box.empty()) return;
    // Corners are stored only for a tilted shape; an upright one skips the span search on every
    // row.
    if (!isAxisAligned(corners)) command.cornerCount = 4, std::copy(corners, corners + 4, command.corners);
    queue_.push_back(std::move(command));
    return;
  }
  // Triangles 0-1-2 and 0-2-3, split along the diagonal from corner 0 to corner 2.
  for (const int third : {2, 3}) {
    const Vec2 triangle[3] = {corners[0], corners[third - 1], corners[third]};
    RasterCommand part = command;
    part.box = boundsOf(triangle, 3).intersect(limits());
    // Not a return: the other triangle may still be in view.
    if (part.box.empty()) continue;
    part.cornerCount = 3;
    std::copy(triangle, triangle + 3, part.corners);
    queue_.push_back(std::move(part));
  }
}

void Rasteriser::drawTexture(std::shared_ptr<const PixelBuffer> source, const Vec2 corners[4],
                             const Vec2 uv[4], Color4 tint, Blend blend) {
  if (tint.a == 0 || !source || source->width == 0 || source->height == 0) return;
  RasterCommand command;
  command.blend = blend;
  premultiply(tint, command.colour);
  // Plain white at full alpha would change nothing, so the tinting pass is left out.
  command.tinted = !(tint == Color4{255, 255, 255, 255});
  Vec2 texel[4];
  for (int i = 0; i < 4; ++i) texel[i] = {uv[i].x * source->width, uv[i].y * source->height};
  if (isParallelogram(corners)) {
    queueTriangleOrQuad(std::move(command), corners, 4, source, texel);
    return;
  }
  // Each triangle gets an affine map of its own, so the picture can bend at the diagonal. The
  // command is copied, as both need it.
  for (const int third : {2, 3}) {
    const Vec2 triangle[3] = {corners[0], corners[third - 1], corners[third]};
    const Vec2 texels[3] = {texel[0], texel[third - 1], texel[third]};
    queueTriangleOrQuad(command, triangle, 3, source, texels);
  }
}

void Rasteriser::queueTriangleOrQuad(RasterCommand command, const Vec2* corners, int count,
                                     const std::shared_ptr<const PixelBuffer>& source, const Vec2* texel) {
  command.box = boundsOf(corners, count).intersect(limits());
  if (command.box.empty()) return;
  // The affine map from pixels to texels, fixed by three corners (for a quad:
  // bottom-left, bottom-right and top-left).
  const int other = count == 4 ? 3 : 2;
  const double e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
  const double e2x = corners[other].x - corners[0].x, e2y = corners[other].y - corners[0].y;
  const double det = e1x * e2y - e1y * e2x;
  // Corners in one line cover no area and leave the map without a solution; the division below
  // needs this check.
  if (std::abs(det) < 1e-12) return;
  const double f1x = texel[1].x - texel[0].x, f1y = texel[1].y - texel[0].y;
  const double f2x = texel[other].x - texel[0].x, f2y = texel[other].y - texel[0].y;
  // Cramer's rule on two edges and their texel counterparts. A picture 100 texels wide over a 200
  // × 100 quad has f1x 100, e2y 100 and det 20000, so sx is 0.5.
  command.sx = (f1x * e2y - f2x * e1y) / det, command.sy = (f2x * e1x - f1x * e2x) / det;
  command.tx = (f1y * e2y - f2y * e1y) / det, command.ty = (f2y * e1x - f1y * e2x) / det;
  // Chosen so that corner 0 lands exactly on its texel.
  command.s0 = texel[0].x - command.sx * corners[0].x - command.sy * corners[0].y;
  command.t0 = texel[0].y - command.tx * corners[0].x - command.ty * corners[0].y;
  command.source = source;

  // Column depends on x alone and row on y alone. Triangles, and pictures whose texels are turned
  // against the pixel axes, fail this and are sampled point by point.
  const bool separable = count == 4 && isAxisAligned(corners) && std::abs(command.sy) < kUnitTolerance &&
                         std::abs(command.tx) < kUnitTolerance;
  if (!separable) {
    command.kind = RasterCommand::Kind::Sampled;
    command.cornerCount = count;
    std::copy(corners, corners + count, command.corners);
    queue_.push_back(std::move(command));
    return;
  }
  command.kind = RasterCommand::Kind::Upright;
  // Texel index of pixel x is s(x + 0.5) - 0.5: whole when the scale is ±1 and the offset whole.
  const double firstColumn = command.s0 + command.sx * 0.5 - 0.5;
  const double firstRow = command.t0 + command.ty * 0.5 - 0.5;
  const bool unitScale = std::abs(std::abs(command.sx) - 1) < kUnitTolerance &&
                         std::abs(std::abs(command.ty) - 1) < kUnitTolerance;
  if (unitScale && std::abs(firstColumn - std::round(firstColumn)) < kOffsetTolerance &&
      std::abs(firstRow - std::round(firstRow)) < kOffsetTolerance) {
    const int stepX = command.sx > 0 ? 1 : -1, stepY = command.ty > 0 ? 1 : -1;
    // The texel under pixel 0, often outside the picture: drawn at x = 10, copyX is -10 and pixel
    // 10 shows texel 0.
    const int copyX = static_cast<int>(std::lround(firstColumn)),
              copyY = static_cast<int>(std::lround(firstRow));
    const PixelBox& b = command.box;
    const auto inside = [](int texel, int size) { return texel >= 0 && texel < size; };
    // Copying does not clamp, so every texel must exist. With steps of ±1 it is enough to test
    // both ends; a picture that fails stays Upright, which clamps.
    if (inside(copyX + stepX * b.x0, source->width) && inside(copyX + stepX * (b.x1 - 1), source->width) &&
        inside(copyY + stepY * b.y0, source->height) && inside(copyY + stepY * (b.y1 - 1), source->height)) {
      command.kind = RasterCommand::Kind::Copy;
      command.copyX = copyX, command.copyY = copyY, command.stepX = stepX, command.stepY = stepY;
    }
  }
  if (command.kind == RasterCommand::Kind::Upright) {
    // Only scaled pictures go through kept copies, which snap to whole pixels; at unit scale a
    // fractional position is kept. The horizontal side is needed because left and right are read
    // from corners 0 and 1.
    if (!unitScale && corners[0].y == corners[1].y) return queueResampled(std::move(command), corners, texel);
    command.columns = columnsOf(command);
  }
  queueUpright(std::move(command));
}

void Rasteriser::queueResampled(RasterCommand command, const Vec2* corners, const Vec2* texel) {
  // Corners bottom-left, bottom-right, top-right, top-left, as the picture
  // shows them; a flip swaps which texels sit at which side.
  const bool leftFirst = corners[0].x < corners[1].x, topFirst = corners[0].y < corners[3].y;
  const double left = std::min(corners[0].x, corners[1].x), top = std::min(corners[0].y, corners[3].y);
  // The key holds the source, its revision, the texel edges and the size, but no position, tint or
  // clip: a picture that moves or changes colour finds the same copy again.
  ResampleKey key;
  key.source = command.source.get();
  key.revision = command.source->revision;
  key.sLeft = leftFirst ? texel[0].x : texel[1].x, key.sRight = leftFirst ? texel[1].x : texel[0].x;
  key.tTop = topFirst ? texel[0].y : texel[3].y, key.tBottom = topFirst ? texel[3].y : texel[0].y;
  // A width of 100.3 becomes 6419 sixty-fourths, or 100.296875, and covers 100 columns. The map
  // below uses this rounded size, so equal keys give equal pixels.
  key.width64 = std::llround(std::abs(static_cast<double>(corners[1].x) - corners[0].x) * kSizeGrid);
  key.height64 = std::llround(std::abs(static_cast<double>(corners[3].y) - corners[0].y) * kSizeGrid);
  const double width = static_cast<double>(key.width64) / kSizeGrid;
  const double height = static_cast<double>(key.height64) / kSizeGrid;
  const int columns = firstCentreFrom(width), rows = firstCentreFrom(height);
  // A side of half a pixel or less covers no pixel centre. This also keeps the divisions below
  // from meeting a zero size.
  if (columns <= 0 || rows <= 0) return;
  // Snapped to whole pixels, so that one copy fits wherever the picture stands.
  command.originX = static_cast<int>(std::lround(left)), command.originY = static_cast<int>(std::lround(top));
  command.s0 = key.sLeft, command.sx = (key.sRight - key.sLeft) / width, command.sy = 0;
  command.t0 = key.tTop, command.ty = (key.tBottom - key.tTop) / height, command.tx = 0;
  command.box =
      PixelBox{command.originX, command.originY, command.originX + columns, command.originY + rows}.intersect(
          limits());
  if (command.box.empty()) return;

  bool made = false;
  std::shared_ptr<PixelBuffer> copy = kept_.find(key, command.source, columns, rows, made);
  // Without a copy the picture is resampled straight into the target, with the same snapped map.
  if (!copy) {
    command.columns = columnsOf(command);
    return queueUpright(std::move(command));
  }
  if (made) {
    // The copy is made whole, unclipped, untinted and at the origin, so that later draws can clip
    // and tint it their own way.
    RasterCommand fill = command;
    fill.box = {0, 0, columns, rows};
    fill.originX = fill.originY = 0;
    fill.blend = Blend::Alpha;
    fill.tinted = false;
    std::fill(std::begin(fill.colour), std::end(fill.colour), 255);
    // The box and origin have changed, so the fill needs its own column table.
    fill.columns = columnsOf(fill);
    fills_.push_back({copy, std::move(fill)});
  }
  command.kind = RasterCommand::Kind::Copy;
  // Pixel originX takes column 0 of the copy, and pixel originY its row 0.
  command.copyX = -command.originX, command.copyY = -command.originY;
  command.stepX = command.stepY = 1;
  // Replaced last: the fill above has already taken its own reference to the original picture.
  command.source = std::move(copy);
  queueUpright(std::move(command));
}

void Rasteriser::queueUpright(RasterCommand command) {
  // An opaque picture over the whole target hides whatever was queued before it.
  const PixelBox& b = command.box;
  // The commands that come here fill their whole box, so comparing the box is enough; a tint below
  // full alpha would let the queue show through.
  if (command.source->opaque && command.colour[3] == 255 && command.blend == Blend::Alpha && b.x0 == 0 &&
      b.y0 == 0 && b.x1 == target_->width && b.y1 == target_->height)
    queue_.clear();
  queue_.push_back(std::move(command));
}

void Rasteriser::flush() {
  // Must come first: queued copies read these pixels and their visible ranges.
  fillKeptCopies();
  if (queue_.empty()) return;
  // A kept copy made from this target under the old revision no longer matches its key once the
  // target is drawn to again.
  ++target_->revision;
  const int height = target_->height;
  // Bands short enough for their pixels to stay in the cache while every
  // command is drawn into them, and more of them than threads so that a band
  // heavy with pictures does not hold the others up; but no more than the work
  // is worth, so that a light frame is drawn on the calling thread alone.
  std::int64_t work = 0;
  for (const RasterCommand& command : queue_) work += areaOf(command.box);
  const int worthwhile = work < kPixelsWorthThePool
                             ? 1
                             : static_cast<int>(std::clamp<std::int64_t>(work / kPixelsPerPiece, 1, height));
  // One full 1920 × 1080 picture is worth 63 pieces. With 8 threads the row count asks for 16
  // bands and the threads for 32, so 32 are drawn.
  const int bands =
      std::min(std::clamp(height / kBandRows, std::min(height, pool_.threads() * 4), height), worthwhile);
  // Neighbouring bands compute their common border the same way, so no row is missed or drawn
  // twice: 1080 rows in 32 bands start 0 to 33, then 33 to 67.
  pool_.run(bands, [&](int band) {
    drawBand(static_cast<int>(static_cast<long long>(height) * band / bands),
             static_cast<int>(static_cast<long long>(height) * (band + 1) / bands));
  });
  // Also lets go of the source pictures, which the commands kept alive since they were queued.
  queue_.clear();
}

void Rasteriser::finishFrame() {
  // Everything queued is drawn before the store of kept copies moves on to the next frame.
  flush();
  kept_.nextFrame();
}

void Rasteriser::fillKeptCopies() {
  if (fills_.empty()) return;
  // A copy can be megabytes (a picture shown enlarged): its rows are shared
  // out over the pool like a frame's bands.
  struct Piece {
    // Points into `fills_`, which must not grow or be cleared while the pieces run.
    Fill* fill;
    int y0, y1;
  };
  std::vector<Piece> pieces;
  for (Fill& fill : fills_) {
    PixelBuffer& copy = *fill.copy;
    // Sized here, before the pool starts, because the pieces write their entries by index at the
    // same time.
    copy.visibleFrom.assign(copy.height, 0);
    copy.visibleTo.assign(copy.height, 0);
    const int rows =
        static_cast<int>(std::clamp<std::int64_t>(kPixelsPerPiece * 2 / copy.width, 1, copy.height));
    // A copy 1000 pixels wide is cut into pieces of 65 rows, the last one shorter if need be; a
    // very wide one still gets a row per piece.
    for (int y = 0; y < copy.height; y += rows) pieces.push_back({&fill, y, std::min(copy.height, y + rows)});
  }
  pool_.run(static_cast<int>(pieces.size()), [&pieces](int i) {
    const Piece& piece = pieces[i];
    fillKeptCopyRows(piece.fill->command, *piece.fill->copy, piece.y0, piece.y1);
  });
  fills_.clear();
}

void Rasteriser::drawBand(int y0, int y1) {
  Scratch& scratch = threadScratch();
  for (const RasterCommand& command : queue_) drawCommand(command, *target_, y0, y1, scratch);
}

}  // namespace engine
