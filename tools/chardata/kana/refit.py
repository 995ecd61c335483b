"""Moves the kana sources onto the Klee One glyphs. Run once, when the kana font changed:

    /usr/bin/python3 tools/chardata/kana/refit.py

Per kana the Klee glyph is placed where the earlier picture's ink stood (the
committed model picture of revision FROM): scaled and moved so its ink box
matches, then nudged to the placement whose ink overlaps the earlier ink most.
Every waypoint and check point is then snapped onto the new glyph's skeleton.
The fixed rows of あ and ア keep their points; where one of them is off the new
ink, a warp line pulls the nearest skeleton point onto it. From then on the
sources are the data, and their authored points are edited by hand.
"""

import io
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image
from skimage.morphology import skeletonize

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import kana  # noqa: E402
import source  # noqa: E402
from counts import COUNTS, GROUPS, TELLING_ROWS  # noqa: E402

ROOT = Path(__file__).resolve().parents[3]
FROM = "ccaf1b8"
FIT_PX = 240  # half a pixel a unit is enough to compare two placements
KANA = [n for n, c in COUNTS.items() if c and n not in GROUPS["kanji"]]


def _earlier_ink(number):
    data = subprocess.run(["git", "show", f"{FROM}:assets/images/character/ca{number}.png"], cwd=ROOT,
                          check=True, capture_output=True).stdout
    alpha = np.asarray(Image.open(io.BytesIO(data)).convert("RGBA"))[..., 3].astype(np.float32) / 255
    return np.asarray(Image.fromarray(alpha, mode="F").resize((FIT_PX, FIT_PX), Image.Resampling.BOX)) >= 0.5


def _ink_box(ink):
    rows, cols = np.nonzero(ink)
    return cols.min(), rows.min(), cols.max() + 1, rows.max() + 1


def _overlap(a, b):
    return (a & b).sum() / max(1, (a | b).sum())


def _placed(src, scale, left, top):
    trial = source.CharacterSource(src.number, src.char, kana.GLYPH, [scale, left, top])
    return kana.glyph_mask(trial, FIT_PX) >= 0.5


def fit(src, target):
    units = kana.BOX / FIT_PX
    probe = _placed(src, 0.5, 0, 0)
    px0, py0, px1, py1 = (v * units for v in _ink_box(probe))
    tx0, ty0, tx1, ty1 = (v * units for v in _ink_box(target))
    scale = 0.5 * max(tx1 - tx0, ty1 - ty0) / max(px1 - px0, py1 - py0)
    left = (tx0 + tx1) / 2 - (px0 + px1) / 2 * scale / 0.5
    top = (ty0 + ty1) / 2 - (py0 + py1) / 2 * scale / 0.5
    best = (_overlap(_placed(src, scale, left, top), target), scale, left, top)
    for step in (8, 4, 2):
        improved = True
        while improved:
            improved = False
            _, s, x, y = best
            for ds, dx, dy in ((0.02, 0, 0), (-0.02, 0, 0), (0, step, 0), (0, -step, 0), (0, 0, step), (0, 0, -step)):
                trial = (s * (1 + ds), x + dx - ds * 240, y + dy - ds * 240)
                score = _overlap(_placed(src, *trial), target)
                if score > best[0] + 1e-4:
                    best, improved = (score, *trial), True
    return best


def _snap(skeleton_pixels, point):
    offsets = skeleton_pixels - np.array([point[1] * 2, point[0] * 2])
    row, col = skeleton_pixels[np.argmin((offsets * offsets).sum(axis=1))]
    return (int(round((col + 0.5) / 2)), int(round((row + 0.5) / 2)))


def refit(number):
    old = source.load(number)
    score, scale, left, top = fit(old, _earlier_ink(number))
    new = source.CharacterSource(number, old.char, kana.GLYPH, [round(scale, 4), round(left, 1), round(top, 1)])
    ink = kana.glyph_mask(new, kana.BOX * 2) >= 0.5
    skeleton = np.argwhere(skeletonize(ink))
    if number in TELLING_ROWS:
        new.strokes = [[tuple(int(v) for v in s[0])] + [_snap(skeleton, p) for p in s[1:-1]] + [tuple(int(v) for v in s[-1])]
                       for s in old.strokes]
        new.checks = [tuple(int(v) for v in p) for p in old.checks]
        fixed = [s[0] for s in new.strokes] + [s[-1] for s in new.strokes] + new.checks
        for p in fixed:
            row, col = int(p[1] * 2), int(p[0] * 2)
            if not ink[row, col]:
                new.warp.append((tuple(float(v) for v in _snap(skeleton, p)), tuple(float(v) for v in p)))
    else:
        new.strokes = [[_snap(skeleton, p) for p in s] for s in old.strokes]
        new.checks = [_snap(skeleton, p) for p in old.checks]
    source.save(new)
    print(f"{number:3d} {old.char} overlap {score:.2f} place {scale:.4f} {left:.1f} {top:.1f} warp {len(new.warp)}")


def main(argv):
    for number in [int(a) for a in argv[1:]] or KANA:
        refit(number)


if __name__ == "__main__":
    main(sys.argv)
