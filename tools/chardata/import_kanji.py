"""Writes the kanji sources chardata/sources/051.txt .. 100.txt from the package.

Run once when the kanji selection changes; afterwards the sources are the
authored data (generate.py reads them, not the package medians). Each stroke
line is the package median mapped into the 480-unit box, with ends that run
past the stroke's outline pulled back onto the ink. Check points are picked
where a correct stroke has to pass: sharp turns first, then the deepest
points of curves, then the middle of the longest strokes, kept apart from
each other and from the starts and ends.

    /usr/bin/python3 tools/chardata/import_kanji.py
"""

import math

import numpy as np
from scipy import ndimage

import counts
import kanji
import source

# Number -> kanji, in non-decreasing stroke count; 51 is fixed as 大.
KANJI = dict(enumerate(
    "大子月日水木白目正四右百早糸耳見貝足男町車学林金青空雨東音草南風校夏家雪魚鳥道朝森買雲晴電話語読聞曜", 51))

# 大's rows are fixed; its outline is placed a little larger and lower-right than the rest so that those
# rows fall on its ink as closely as the package's shape allows (within about 6 units).
PLACES = {51: (0.465, 11.5, -6.0)}

PX = 960  # mask resolution: two pixels per unit
INSIDE = 2.5  # how deep inside its own outline a stroke's start and end must lie, in units
CHECK_SPACING = 60.0
CORNER_MERGE = 40.0  # bends of one stroke closer than this are one corner
CLEARANCE = 25.0  # a check this close to another stroke's centre line does not tell the strokes apart
LOW, HIGH = 40, 458  # every stored point lies in this range on both axes  # minimum distance between two check points and from a check to a start or end


def _depth_map(char, index):
    mask = kanji.outline_mask(char, PX, strokes=[index]) >= 0.5
    return ndimage.distance_transform_edt(mask) * 480 / PX


def _depth(depth, point):
    col = int(round(point[0] * PX / 480 - 0.5))
    row = int(round(point[1] * PX / 480 - 0.5))
    if not (0 <= row < PX and 0 <= col < PX):
        return 0.0
    return float(depth[row, col])


def _densify(line, step=1.0):
    points = [line[0]]
    for a, b in zip(line, line[1:]):
        length = math.dist(a, b)
        count = max(1, int(length / step))
        points += [(a[0] + (b[0] - a[0]) * t / count, a[1] + (b[1] - a[1]) * t / count) for t in range(1, count + 1)]
    return points


def _pull_in(line, depth):
    """Moves both ends inward along the line until they sit INSIDE deep in the ink."""
    dense = _densify(line, 0.5)
    need = min(INSIDE, 0.8 * max(_depth(depth, p) for p in dense))
    usable = [i for i, p in enumerate(dense) if _depth(depth, p) >= need and _in_range(p)]
    first, last = usable[0], usable[-1]
    start, end = dense[first], dense[last]
    inner = [p for p in line if _index_along(dense, p) > first and _index_along(dense, p) < last]
    return [start] + inner + [end]


def _in_range(point):
    return all(LOW <= round(v) <= HIGH for v in point)


def _index_along(dense, point):
    return min(range(len(dense)), key=lambda i: math.dist(dense[i], point))


def _rounded(line):
    out = []
    for x, y in line:
        p = (int(round(x)), int(round(y)))
        if not out or out[-1] != p:
            out.append(p)
    return out


def _turn(a, b, c):
    v1 = (b[0] - a[0], b[1] - a[1])
    v2 = (c[0] - b[0], c[1] - b[1])
    n1, n2 = math.hypot(*v1), math.hypot(*v2)
    if n1 == 0 or n2 == 0:
        return 0.0
    cos = max(-1.0, min(1.0, (v1[0] * v2[0] + v1[1] * v2[1]) / (n1 * n2)))
    return math.degrees(math.acos(cos))


def _candidates(strokes):
    """(priority, point) for every place a check could go, best first. A point where another stroke
    passes close by tells nothing about which stroke was drawn, so such points come last."""
    found = []
    for index, line in enumerate(strokes):
        length = sum(math.dist(a, b) for a, b in zip(line, line[1:]))
        corners = []
        for a, b, c in zip(line, line[1:], line[2:]):
            turn = _turn(a, b, c)
            if turn >= 35:
                corners.append((turn, b))
        # Two bends of one rounded corner make one check.
        for turn, point in sorted(corners, reverse=True):
            if all(math.dist(point, other) >= CORNER_MERGE for owner, other, _ in found if owner == index):
                found.append((index, point, 3000 + turn))
        chord = (line[0], line[-1])
        bulge = max(line[1:-1], key=lambda p: _off_chord(p, chord), default=None)
        if bulge is not None and _off_chord(bulge, chord) >= 12:
            found.append((index, bulge, 2000 + _off_chord(bulge, chord)))
        found.append((index, _point_at(line, length / 2), length))
    ranked = []
    for index, point, priority in found:
        crowded = any(_distance_to_line(point, other) < CLEARANCE for j, other in enumerate(strokes) if j != index)
        ranked.append((priority - (10000 if crowded else 0), point))
    return sorted(ranked, key=lambda item: -item[0])


def _distance_to_line(point, line):
    best = math.inf
    for a, b in zip(line, line[1:]):
        ab = (b[0] - a[0], b[1] - a[1])
        size = ab[0] ** 2 + ab[1] ** 2
        t = 0.0 if size == 0 else max(0.0, min(1.0, ((point[0] - a[0]) * ab[0] + (point[1] - a[1]) * ab[1]) / size))
        best = min(best, math.dist(point, (a[0] + ab[0] * t, a[1] + ab[1] * t)))
    return best


def _off_chord(p, chord):
    (ax, ay), (bx, by) = chord
    length = math.hypot(bx - ax, by - ay)
    if length == 0:
        return math.dist(p, chord[0])
    return abs((bx - ax) * (ay - p[1]) - (ax - p[0]) * (by - ay)) / length


def _point_at(line, distance):
    for a, b in zip(line, line[1:]):
        step = math.dist(a, b)
        if step >= distance and step > 0:
            t = distance / step
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        distance -= step
    return line[-1]


def pick_checks(strokes, count):
    ends = [p for line in strokes for p in (line[0], line[-1])]
    chosen = []
    for spacing in (CHECK_SPACING, CHECK_SPACING / 2, 0.0):
        for _, point in _candidates(strokes):
            if len(chosen) == count:
                return chosen
            point = (int(round(point[0])), int(round(point[1])))
            if point in chosen or not _in_range(point):
                continue
            if all(math.dist(point, other) >= spacing for other in ends + chosen):
                chosen.append(point)
    if len(chosen) < count:
        raise ValueError(f"only {len(chosen)} of {count} check points found")
    return chosen


def _cut_to(line, start, end):
    """The part of a line between the points nearest to start and end, with those exact ends."""
    dense = _densify(line, 0.5)
    first, last = _index_along(dense, start), _index_along(dense, end)
    inner = [p for p in line if first < _index_along(dense, p) < last]
    return [start] + inner + [end]


def build(number, char):
    strokes_wanted, checks_wanted = counts.COUNTS[number]
    place = PLACES.get(number, kanji.DEFAULT_PLACE)
    raw = kanji.medians(char, place)
    if len(raw) != strokes_wanted:
        raise ValueError(f"{number} {char}: package has {len(raw)} strokes, counts table wants {strokes_wanted}")
    if number in counts.TELLING_ROWS:
        records, checks = counts.TELLING_ROWS[number]
        strokes = [_rounded(_cut_to(line, r[:2], r[2:])) for line, r in zip(raw, records)]
        return source.CharacterSource(number, char, "outline", list(place), strokes, list(checks))
    strokes = [_rounded(_pull_in(line, _depth_map(char, i))) for i, line in enumerate(raw)]
    return source.CharacterSource(number, char, "outline", list(kanji.DEFAULT_PLACE), strokes,
                                  pick_checks(strokes, checks_wanted))


def main():
    for number, char in KANJI.items():
        built = build(number, char)
        source.save(built, f"{char}: centre lines from hanzi-writer-data-jp 0.0.1 medians, written by import_kanji.py")
        print(f"{number} {char}: {len(built.strokes)} strokes, {len(built.checks)} checks")


if __name__ == "__main__":
    main()
