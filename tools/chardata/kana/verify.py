"""Checks the kana sources against their glyphs and the tracing rules.

    /usr/bin/python3 tools/chardata/kana/verify.py [NUMBER...]

Per kana: stroke and check point counts; the distance, in box units, from
every start, end, check point and centre-line point to the ink; waypoints
far from the skeleton and skeleton left uncovered by every centre line (a
missing stroke or a wrong route); a simulated finger that follows each
centre line with move events at most 20 units apart, which must meet every
start and end within 60 units and pass every check point within 81 units;
and the same strokes drawn backwards, which must miss at least half of the
starts and ends. Exits non-zero when a check fails.
"""

import math
import sys
from pathlib import Path

import numpy as np
from scipy import ndimage
from skimage.morphology import skeletonize

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import kana  # noqa: E402
from counts import COUNTS, GROUPS  # noqa: E402
import source  # noqa: E402

KANA_COUNTS = {n: c for n, c in COUNTS.items() if c and n not in GROUPS["kanji"]}

PX = kana.BOX * 2  # two pixels per unit for the distance fields
START_END_REACH = 60.0  # 29.4 design points at 0.49 points per unit
CHECK_REACH = 81.0  # 40 design points, rounded down
MOVE_STEP = 20.0  # 10 design points
WAYPOINT_SLACK = 12.0  # a waypoint this far from the skeleton fails
ON_INK = 1.0  # points and centre lines stay this close to the ink
UNCOVERED_RUN = 25.0  # skeleton this far from every centre line is noted: a flourish, or a missing stroke


def _moves(line):
    """Finger positions along a line, consecutive ones at most MOVE_STEP apart."""
    points = [line[0]]
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        steps = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / MOVE_STEP))
        points += [(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps) for k in range(1, steps + 1)]
    return points


def trace(src, lines):
    """Simulated finger: per stroke, down at the first point, moves along, up at the last."""
    missed, ticked = 0, set()
    for stroke, line in zip(src.strokes, lines):
        moves = _moves(line)
        for expected, at in ((stroke[0], moves[0]), (stroke[-1], moves[-1])):
            if math.dist(expected, at) > START_END_REACH:
                missed += 1
        for j, check in enumerate(src.checks):
            if any(math.dist(check, m) < CHECK_REACH for m in moves[1:]):
                ticked.add(j)
    return missed, len(src.checks) - len(ticked)


def _distance_fields(src):
    ink = kana.glyph_mask(src, PX) >= 0.5
    off_ink = ndimage.distance_transform_edt(~ink) / 2.0
    return ink, off_ink


def _at(field, point):
    x, y = point
    row = min(max(int(y * 2), 0), PX - 1)
    col = min(max(int(x * 2), 0), PX - 1)
    return float(field[row, col])


def uncovered_runs(ink, lines):
    skeleton = skeletonize(ink)
    drawn = np.zeros_like(ink)
    for line in lines:
        for x, y in _moves(line):
            drawn[min(int(y * 2), PX - 1), min(int(x * 2), PX - 1)] = True
    far = skeleton & (ndimage.distance_transform_edt(~drawn) / 2.0 > UNCOVERED_RUN)
    labels, count = ndimage.label(far, structure=np.ones((3, 3)))
    runs = []
    for k in range(1, count + 1):
        pixels = np.argwhere(labels == k)
        if len(pixels) / 2.0 > 10:
            row, col = pixels[len(pixels) // 2]
            runs.append((col / 2.0, row / 2.0, len(pixels) / 2.0))
    return runs


def verify(src):
    problems = []
    strokes, checks = KANA_COUNTS[src.number]
    if (len(src.strokes), len(src.checks)) != (strokes, checks):
        problems.append(f"counts {len(src.strokes)}/{len(src.checks)}, want {strokes}/{checks}")
    lines = kana.centre_lines(src)
    ink, off_ink = _distance_fields(src)
    skeleton_distance = ndimage.distance_transform_edt(~skeletonize(ink)) / 2.0
    named = [(f"s{i + 1} start", s[0]) for i, s in enumerate(src.strokes)]
    named += [(f"s{i + 1} end", s[-1]) for i, s in enumerate(src.strokes)]
    named += [(f"c{j + 1}", c) for j, c in enumerate(src.checks)]
    worst_point = max((_at(off_ink, p), name) for name, p in named)
    worst_line = max(_at(off_ink, p) for line in lines for p in line)
    if worst_point[0] > ON_INK:
        problems.append(f"{worst_point[1]} is {worst_point[0]:.1f} units off the ink")
    if worst_line > ON_INK:
        problems.append(f"a centre line runs {worst_line:.1f} units off the ink")
    for name, (x, y) in named:
        if not (40 <= x <= 458 and 40 <= y <= 458):
            problems.append(f"{name} ({x:g},{y:g}) outside 40..458")
    for i, stroke in enumerate(src.strokes):
        for k, p in enumerate(stroke[1:-1], 2):
            if _at(skeleton_distance, p) > WAYPOINT_SLACK:
                problems.append(f"s{i + 1} waypoint {k} {p} is {_at(skeleton_distance, p):.0f} from the skeleton")
        chord = sum(math.dist(a, b) for a, b in zip(stroke, stroke[1:]))
        length = sum(math.dist(a, b) for a, b in zip(lines[i], lines[i][1:]))
        if chord and length > 1.6 * chord + 30:
            problems.append(f"s{i + 1} centre line {length:.0f} long for waypoints {chord:.0f} apart (detour?)")
    for j, check in enumerate(src.checks):
        ends = [p for s in src.strokes for p in (s[0], s[-1])]
        nearest = min(math.dist(check, p) for p in ends)
        if nearest < 55:
            problems.append(f"c{j + 1} only {nearest:.0f} from a start or end")
    notes = [f"skeleton near ({x:.0f},{y:.0f}) uncovered over {length:.0f} units" for x, y, length in uncovered_runs(ink, lines)]
    missed, unticked = trace(src, lines)
    if missed or unticked:
        problems.append(f"tracing missed {missed} starts/ends and {unticked} check points")
    backwards = [list(reversed(line)) for line in lines]
    reverse_missed, _ = trace(src, backwards)
    if reverse_missed < len(src.strokes):
        problems.append(f"backwards tracing missed only {reverse_missed} of {2 * len(src.strokes)} starts/ends")
    summary = (f"{src.number:3d} {src.char} points off ink {worst_point[0]:4.1f} ({worst_point[1]}), "
               f"line off ink {worst_line:4.1f}, backwards missed {reverse_missed}/{2 * len(src.strokes)}")
    return summary, problems, notes, worst_point[0], worst_line


def main(argv):
    numbers = [int(a) for a in argv[1:]] or sorted(KANA_COUNTS)
    failed = 0
    for number in numbers:
        src = source.load(number)
        summary, problems, notes, _, _ = verify(src)
        print(summary)
        for problem in problems:
            print("      FAIL", problem)
        for note in notes:
            print("      note", note)
        failed += bool(problems)
    print(f"{len(numbers) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
