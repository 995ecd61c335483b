"""Kana glyphs from the Klee One SemiBold font and centre lines along their skeletons.

Klee One is drawn in the forms children learn at school (stops, flicks and
separate dots where a teacher writes them). A kana source (glyph "klee")
carries `place scale left top`: the font's em square (1000 font units, its
top edge at the typographic ascender of 880) is scaled by `scale` box units
per font unit and its top-left corner stands at (left, top) in the 480-unit
box. Font y grows upward, box y downward. The SemiBold weight, unthickened,
already carries the ink weight of the kanji pictures (a median stroke of 25
units for hiragana, 29 for katakana, against 19 to 27 for the kanji).

A source may also carry `warp` lines, each a pair of box points: the placed
glyph is bent by a thin-plate spline that takes every "from" point exactly to
its "to" point while the corners and edge midpoints of the box stay where they
are. It is for a glyph whose shape differs from the character's fixed points.

Each stroke line of a kana source holds authored waypoints; `centre_lines`
follows the glyph's skeleton from one waypoint to the next, so a few
waypoints per stroke give a centre line that stays in the middle of the ink.
"""

import math
from functools import lru_cache

import cairo
import numpy as np
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont
from skimage.graph import MCP_Geometric
from skimage.morphology import skeletonize

import line_shape
import tails

FONT_PATH = "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf"
FONT_NUMBER = 0
EM_TOP = 880.0
GLYPH = "klee"
BOX = 480

# Skeleton work happens at this many pixels per box unit.
TRACE_PX_PER_UNIT = 2
# Route costs per pixel step: the skeleton is preferred, other ink is a
# detour, paper is crossed only where the glyph leaves no other way.
COST_SKELETON = 1.0
COST_INK = 6.0
COST_PAPER = 60.0
# Spacing of the points of a finished centre line, in box units.
LINE_STEP = 4.0
SMOOTH_RADIUS = 3
# Out-and-backs: legs closer than FOLD_REACH over FOLD_MIN to FOLD_MAX units are folded away: the stub
# the skeleton leaves past a flick, and the narrow V of a sharp turn that the skeleton merges into one
# line. Strokes that really run back along themselves (line_shape.RETRACED_STROKES) are left whole.
FOLD_STEP = 1.0
FOLD_REACH = 3.0
FOLD_MIN = 4.0
FOLD_MAX = 90.0


@lru_cache(maxsize=1)
def _font():
    return TTFont(FONT_PATH, fontNumber=FONT_NUMBER)


class _CairoPen(BasePen):
    def __init__(self, glyph_set, context, transform):
        super().__init__(glyph_set)
        self.context = context
        self.transform = transform

    def _moveTo(self, pt):
        self.context.move_to(*self.transform(pt))

    def _lineTo(self, pt):
        self.context.line_to(*self.transform(pt))

    def _curveToOne(self, pt1, pt2, pt3):
        self.context.curve_to(*self.transform(pt1), *self.transform(pt2), *self.transform(pt3))

    def _closePath(self):
        self.context.close_path()


def _glyph_name(char):
    name = _font().getBestCmap().get(ord(char))
    if name is None:
        raise ValueError(f"the kana font has no glyph for '{char}'")
    return name


def _placement(source):
    if source.glyph != GLYPH:
        raise ValueError(f"character {source.number} is not a kana source (glyph '{source.glyph}')")
    if len(source.place) != 3:
        raise ValueError(f"character {source.number}: place needs scale, left and top")
    scale, left, top = source.place
    if scale <= 0:
        raise ValueError(f"character {source.number}: place scale must be positive")
    return scale, left, top


# Box points a warp leaves in place, so that it bends the glyph without moving the box.
_WARP_ANCHORS = [(0, 0), (BOX / 2, 0), (BOX, 0), (0, BOX / 2), (BOX, BOX / 2), (0, BOX), (BOX / 2, BOX), (BOX, BOX)]


def _radial(squared):
    with np.errstate(divide="ignore", invalid="ignore"):
        values = squared * np.log(squared)
    return np.where(squared > 0, values, 0.0)


def _thin_plate_spline(pairs):
    """The smoothest map of the plane that takes each pair's first point to its second."""
    if not pairs:
        return lambda point: point
    origins = np.array([a for a, _ in pairs] + _WARP_ANCHORS, dtype=float)
    targets = np.array([b for _, b in pairs] + _WARP_ANCHORS, dtype=float)
    n = len(origins)
    system = np.zeros((n + 3, n + 3))
    system[:n, :n] = _radial(((origins[:, None, :] - origins[None, :, :]) ** 2).sum(-1))
    system[:n, n] = 1
    system[:n, n + 1:] = origins
    system[n, :n] = 1
    system[n + 1:, :n] = origins.T
    right = np.zeros((n + 3, 2))
    right[:n] = targets
    weights = np.linalg.solve(system, right)

    def bend(point):
        p = np.asarray(point, dtype=float)
        radial = _radial(((origins - p) ** 2).sum(-1))
        x, y = weights[:n].T @ radial + weights[n] + weights[n + 1] * p[0] + weights[n + 2] * p[1]
        return (float(x), float(y))

    return bend


def glyph_mask(source, px):
    """Coverage of the placed glyph, px x px over the 480-unit box; 1.0 is ink."""
    scale, left, top = _placement(source)
    bend = _thin_plate_spline(source.warp)
    shorten = tails.bend_for(source)
    pixels = px / BOX
    surface = cairo.ImageSurface(cairo.FORMAT_A8, px, px)
    context = cairo.Context(surface)
    context.set_fill_rule(cairo.FILL_RULE_WINDING)

    def transform(pt):
        fx, fy = pt
        x, y = shorten(bend((left + scale * fx, top + scale * (EM_TOP - fy))))
        return (x * pixels, y * pixels)

    glyph_set = _font().getGlyphSet()
    glyph_set[_glyph_name(source.char)].draw(_CairoPen(glyph_set, context, transform))
    context.fill()
    surface.flush()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(px, stride)[:, :px]
    return data.astype(np.float32) / 255.0


def _to_pixel(point):
    x, y = point
    size = BOX * TRACE_PX_PER_UNIT
    col = min(max(int(x * TRACE_PX_PER_UNIT), 0), size - 1)
    row = min(max(int(y * TRACE_PX_PER_UNIT), 0), size - 1)
    return row, col


def _to_units(pixel):
    row, col = pixel
    return ((col + 0.5) / TRACE_PX_PER_UNIT, (row + 0.5) / TRACE_PX_PER_UNIT)


class _Skeleton:
    def __init__(self, source):
        ink = glyph_mask(source, BOX * TRACE_PX_PER_UNIT) >= 0.5
        self.skeleton = skeletonize(ink)
        costs = np.full(ink.shape, COST_PAPER)
        costs[ink] = COST_INK
        costs[self.skeleton] = COST_SKELETON
        self.costs = costs
        self.skeleton_pixels = np.argwhere(self.skeleton)

    def nearest(self, point):
        row, col = _to_pixel(point)
        offsets = self.skeleton_pixels - (row, col)
        best = np.argmin((offsets * offsets).sum(axis=1))
        return tuple(int(v) for v in self.skeleton_pixels[best])

    def route(self, a, b):
        start, end = self.nearest(a), self.nearest(b)
        if start == end:
            return [start]
        mcp = MCP_Geometric(self.costs, fully_connected=True)
        mcp.find_costs([start], [end])
        return [tuple(p) for p in mcp.traceback(end)]


def _smooth(points):
    if len(points) <= 2 * SMOOTH_RADIUS + 1:
        return points
    array = np.array(points)
    smoothed = array.copy()
    for i in range(1, len(points) - 1):
        r = min(SMOOTH_RADIUS, i, len(points) - 1 - i)
        smoothed[i] = array[i - r:i + r + 1].mean(axis=0)
    return [tuple(p) for p in smoothed]


def _resample(points, step):
    lengths = [0.0]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.hypot(x1 - x0, y1 - y0))
    total = lengths[-1]
    if total == 0:
        return [points[0], points[-1]]
    count = max(1, round(total / step))
    result, segment = [], 0
    for k in range(count + 1):
        target = total * k / count
        while segment < len(points) - 2 and lengths[segment + 1] < target:
            segment += 1
        span = lengths[segment + 1] - lengths[segment]
        t = 0.0 if span == 0 else (target - lengths[segment]) / span
        (x0, y0), (x1, y1) = points[segment], points[segment + 1]
        result.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return result


def _fold(points, tip, reach):
    """How far the line on both sides of `tip` runs within `reach` of itself: the length of the
    out-and-back the skeleton route makes where it runs into a corner's tip or a spur and comes back."""
    k = 0
    while tip - k - 1 >= 0 and tip + k + 1 < len(points) and math.dist(points[tip - k - 1], points[tip + k + 1]) <= reach:
        k += 1
    return k


def _without_folds(points):
    """The line with every out-and-back cut off, so that a corner is drawn as one sharp turn where the
    two legs part instead of a stub into the ink's tip. Points are FOLD_STEP apart."""
    points = list(points)
    tip = 1
    while tip < len(points) - 1:
        k = _fold(points, tip, FOLD_REACH)
        if FOLD_MIN <= k * FOLD_STEP <= FOLD_MAX:
            # An out-and-back that reaches an end of the line is its end, not a fold.
            if tip - k > 0 and tip + k < len(points) - 1:
                a, b = points[tip - k], points[tip + k]
                points[tip - k:tip + k + 1] = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)]
                tip = max(1, tip - k)
                continue
        tip += 1
    return points


def _centre_line(skeleton, waypoints, retraced):
    if len(waypoints) < 2:
        raise ValueError("a stroke needs at least a start and an end point")
    pixels = []
    for a, b in zip(waypoints, waypoints[1:]):
        leg = skeleton.route(a, b)
        pixels.extend(leg if not pixels else leg[1:])
    path = [_to_units(p) for p in pixels]
    path = [tuple(waypoints[0])] + _smooth(path) + [tuple(waypoints[-1])]
    if not retraced:
        path = _without_folds(_resample(path, FOLD_STEP))
    line = _resample(path, LINE_STEP)
    line[0], line[-1] = tuple(waypoints[0]), tuple(waypoints[-1])
    return [(float(x), float(y)) for x, y in line]


def centre_lines(source):
    """Per stroke, the centre line from its start to its end in box units."""
    skeleton = _Skeleton(source)
    return [_centre_line(skeleton, stroke, (source.number, index + 1) in line_shape.RETRACED_STROKES)
            for index, stroke in enumerate(source.strokes)]
