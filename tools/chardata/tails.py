"""Stroke ends drawn shorter, for pictures whose ink runs on past a start or end the tables fix.

A source line `shorten STROKE start|end BY FROM TO` draws that stroke's ink
BY units shorter at its start or end: along the stroke's direction at the
tip, the ink between FROM and TO units past the tip (negative: behind it) is
squeezed by BY, and the ink past TO slides back by BY, so the stroke keeps
the brush's own end (a rounded stop, a taper, a head) only nearer the point.
The squeeze is smooth. Where the glyph is one outline (kana), it reaches only
a band about the stroke, so the rest of the glyph stays where it was; where
each stroke has its own outline (kanji), it bends that outline whole, so a
wide head keeps its shape. The glyph modules bend their outlines through
`bend_for` before they are filled.
"""

import math

# Across the stroke, the squeeze is whole within BAND units of the tip's line and fades out by FADE.
BAND = 16.0
FADE = 24.0
# The stroke's direction at a tip is taken over this many units of its line, as the ink check does.
DIRECTION_REACH = 12.0


def _smoothstep(x):
    x = min(max(x, 0.0), 1.0)
    return x * x * (3 - 2 * x)


def _direction_out(points, at_start):
    """Unit vector from the stroke into the paper past its start (or end)."""
    ordered = list(points) if at_start else list(points)[::-1]
    tip = ordered[0]
    back = ordered[-1]
    for p in ordered[1:]:
        if math.dist(p, tip) >= DIRECTION_REACH:
            back = p
            break
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    length = math.hypot(dx, dy)
    if length == 0:
        raise ValueError("a shortened stroke needs a start and an end apart")
    return dx / length, dy / length


def _shortening(tip, out, by, start, stop, band):
    if by <= 0 or stop - start < 2 * by:
        raise ValueError(f"shorten by {by:g} needs a squeeze of at least {2 * by:g} units, not {stop - start:g}")
    ox, oy = out
    nx, ny = -oy, ox

    def move(point):
        rx, ry = point[0] - tip[0], point[1] - tip[1]
        along, across = rx * ox + ry * oy, abs(rx * nx + ry * ny)
        reach = 1.0 if not band or across <= BAND else 1.0 - _smoothstep((across - BAND) / (FADE - BAND))
        shift = by * _smoothstep((along - start) / (stop - start)) * reach
        return (point[0] - ox * shift, point[1] - oy * shift)

    return move


def moves(source, stroke_index=None):
    """The shortenings of a source as functions of a box point; only those of one stroke (0-based),
    bending its own outline whole, when `stroke_index` is given."""
    result = []
    for stroke, at_start, by, start, stop in source.shorten:
        if stroke_index is not None and stroke - 1 != stroke_index:
            continue
        if not 1 <= stroke <= len(source.strokes):
            raise ValueError(f"character {source.number}: shorten names stroke {stroke}, which it lacks")
        points = source.strokes[stroke - 1]
        tip = points[0] if at_start else points[-1]
        result.append(_shortening(tip, _direction_out(points, at_start), by, start, stop, stroke_index is None))
    return result


def bend_for(source, stroke_index=None):
    """One box-point map applying every shortening of the source (or of one stroke's outline) in turn."""
    steps = moves(source, stroke_index)

    def bend(point):
        for step in steps:
            point = step(point)
        return point

    return bend
