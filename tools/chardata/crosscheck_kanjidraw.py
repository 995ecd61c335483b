"""Cross-checks the kanji sources against the stroke data of Debian's python3-kanjidraw.

kanjidraw carries, per kanji, the start and end point of every stroke in its
own stroke order (from a different stroke-order dataset than ours, in a
box of about 255 units). Per kanji, an affine fit (x and y scale and
offset, least squares over that kanji's starts and ends) lays its box onto
ours, since the two datasets size and place each kanji differently; then
each of our strokes is compared with the stroke of the same number in
kanjidraw. The report states per kanji the largest distance and
lists every stroke further apart than LIMIT units, with what a search of
kanjidraw's strokes says about it and our explanation.

    /usr/bin/python3 tools/chardata/crosscheck_kanjidraw.py
writes chardata/review/kanjidraw_crosscheck.md.
"""

import json
import math
from pathlib import Path

import numpy as np

import source

KANJIDRAW_DATA = Path("/usr/lib/python3/dist-packages/kanjidraw/data.json")
REPORT = Path(__file__).resolve().parents[2] / "chardata" / "review" / "kanjidraw_crosscheck.md"
KANJI_NUMBERS = range(51, 101)
LIMIT = 40.0

# Why a stroke disagrees, and why ours stands. Our points must lie on our own picture (the package's
# outlines in a brush style); kanjidraw's come from plainer textbook shapes, so strokes that end in a
# long sweep, a hook or a tapering tip reach further in ours.
_SWEEP = "Shape: in our picture the {0} reaches further; our end is on the tip of our ink. Ours stands."
_START = "Shape: in our picture the {0}; our start is where our ink begins. Ours stands."
_SHIFT = "Proportion: {0}; start and end move together, order and direction agree. Ours stands."
_DOT = ("A short dot: its direction is unstable over so short a stroke, and its end is where our brush "
        "dot tapers. Ours stands.")
EXPLANATIONS = {
    (53, 1): _SWEEP.format("left-falling ノ sweeps down to the lower left"),
    (61, 1): _SWEEP.format("long ノ sweeps down to the bottom left corner, past 口"),
    (62, 1): _SWEEP.format("top horizontal runs out to the right"),
    (63, 3): _SWEEP.format("inner horizontal of 日 meets the right side"),
    (63, 5): _SHIFT.format("the long horizontal of 十 is wider in our picture"),
    (64, 4): _SWEEP.format("vertical ends in a hook to the lower left (kanjidraw ends at the foot of the "
                           "vertical)"),
    (65, 3): _SWEEP.format("inner horizontal runs to the right vertical"),
    (65, 5): _SWEEP.format("fifth stroke crosses the right vertical and runs on to the right (kanjidraw's "
                           "stops at the vertical)"),
    (65, 6): _SHIFT.format("the right vertical stands further right and runs longer in our picture"),
    (66, 7): _SWEEP.format("last stroke of 儿 curls up into its hook further right"),
    (68, 6): _SWEEP.format("left-falling stroke sweeps further to the lower left"),
    (71, 6): _SHIFT.format("the long horizontal is wider in our picture"),
    (76, 1): _DOT,
    (78, 4): _SHIFT.format("the middle horizontal of 日 sits lower and wider in our picture"),
    (78, 8): _SWEEP.format("right-falling 乀 sweeps further to the lower right"),
    (82, 2): _SWEEP.format("frame of 几 runs down the right and hooks up at its foot (kanjidraw ends at "
                           "the bottom of the curve)"),
    (83, 3): _SWEEP.format("ノ of 木 sweeps further to the lower left"),
    (83, 5): _DOT,
    (84, 8): _SWEEP.format("first stroke of 夂 sweeps far to the lower left; it is nearer kanjidraw's "
                           "stroke 9 only because both are far from it, and 8 is the right stroke by "
                           "order and direction"),
    (84, 9): _SWEEP.format("second stroke of 夂 runs further to the lower left"),
    (84, 10): _SWEEP.format("right-falling 乀 sweeps further to the lower right"),
    (85, 1): _DOT,
    (85, 10): _SWEEP.format("right-falling 乀 of 豕 sweeps further to the lower right"),
    (87, 6): _SHIFT.format("the middle horizontal of 田 sits higher in our picture"),
    (87, 8): _START.format("first dot of 灬 begins higher, against the bottom of 田"),
    (87, 11): _SWEEP.format("last dot of 灬 tapers further to the lower right"),
    (88, 6): _SWEEP.format("horizontal of 鳥 runs on into the frame at the right"),
    (89, 11): _SWEEP.format("zigzag of 辶 runs further down"),
    (89, 12): _SWEEP.format("sweep of 辶 runs further to the right under the whole character"),
    (90, 9): _SWEEP.format("ノ of 月 sweeps further to the lower left"),
    (94, 8): _SWEEP.format("long horizontal of 青's top runs further right"),
    (94, 10): _SWEEP.format("vertical of 月 in 青 ends in a hook further down"),
    (95, 13): _SWEEP.format("last stroke curls up into its hook further right"),
    (96, 1): _SHIFT.format("the first dot of 言 stands higher and further right in our picture"),
    (98, 1): _SWEEP.format("first dot of 言 tapers further to the lower right"),
    (98, 2): _START.format("long horizontal of 言 begins further left"),
    (98, 14): _SWEEP.format("last stroke of 儿 curls up into its hook further right"),
    (100, 9): _DOT,
    (100, 14): _START.format("horizontal of 隹 begins further left, at the vertical"),
    (100, 16): _START.format("horizontal of 隹 begins further left, at the vertical"),
    (100, 17): _START.format("horizontal of 隹 begins further left, at the vertical"),
}


def kanjidraw_strokes():
    data = json.loads(KANJIDRAW_DATA.read_text(encoding="utf-8"))
    return {char: lines for by_count in data.values() for char, lines in by_count.items()}


def fit(pairs):
    """x' = a x + b, y' = c y + d from (theirs, ours) point pairs."""
    theirs = np.array([p for p, _ in pairs], dtype=float)
    ours = np.array([q for _, q in pairs], dtype=float)
    ax, bx = np.linalg.lstsq(np.c_[theirs[:, 0], np.ones(len(theirs))], ours[:, 0], rcond=None)[0]
    ay, by = np.linalg.lstsq(np.c_[theirs[:, 1], np.ones(len(theirs))], ours[:, 1], rcond=None)[0]
    return lambda p: (ax * p[0] + bx, ay * p[1] + by), (ax, bx, ay, by)


def stroke_distance(ours, theirs):
    return max(math.dist(ours[0], theirs[0]), math.dist(ours[1], theirs[1]))


def _angle(a, b):
    va = (a[1][0] - a[0][0], a[1][1] - a[0][1])
    vb = (b[1][0] - b[0][0], b[1][1] - b[0][1])
    turn = math.degrees(math.atan2(va[0] * vb[1] - va[1] * vb[0], va[0] * vb[0] + va[1] * vb[1]))
    return abs(turn)


def hint(index, ours, mapped):
    """What kanjidraw's strokes say about one of ours that disagrees: which of theirs it is nearest,
    whether its start or its end is the part that differs, and how far its direction turns."""
    here = mapped[index]
    best = min(range(len(mapped)), key=lambda j: stroke_distance(ours, mapped[j]))
    start_gap, end_gap = math.dist(ours[0], here[0]), math.dist(ours[1], here[1])
    turn = _angle(ours, here)
    reversed_gap = stroke_distance(ours, (here[1], here[0]))
    if best != index and stroke_distance(ours, mapped[best]) < stroke_distance(ours, here):
        verdict = f"ORDER: nearer their stroke {best + 1} ({stroke_distance(ours, mapped[best]):.0f})"
    elif reversed_gap < min(start_gap, end_gap):
        verdict = f"DIRECTION: their stroke runs the other way ({reversed_gap:.0f})"
    else:
        verdict = "same stroke, same order and direction"
    return f"start {start_gap:.0f} apart, end {end_gap:.0f}, direction {turn:.0f}° apart; {verdict}"


def main():
    theirs_by_char = kanjidraw_strokes()
    ours = {}
    for number in KANJI_NUMBERS:
        src = source.load(number)
        ours[number] = (src.char, [(tuple(s[0]), tuple(s[-1])) for s in src.strokes])
    pairs = []
    for number, (char, strokes) in ours.items():
        theirs = theirs_by_char[char]
        if len(theirs) == len(strokes):
            for (s, e), t in zip(strokes, theirs):
                pairs += [((t[0], t[1]), s), ((t[2], t[3]), e)]
    to_ours, (ax, bx, ay, by) = fit(pairs)

    rows, findings, worst_overall = [], [], 0.0
    for number, (char, strokes) in ours.items():
        theirs = theirs_by_char.get(char)
        if theirs is None or len(theirs) != len(strokes):
            rows.append(f"| {number} | {char} | — | kanjidraw has {len(theirs) if theirs else 'no'} strokes |")
            continue
        own_fit, _ = fit([((t[0], t[1]), o[0]) for t, o in zip(theirs, strokes)] +
                         [((t[2], t[3]), o[1]) for t, o in zip(theirs, strokes)])
        mapped = [(own_fit((t[0], t[1])), own_fit((t[2], t[3]))) for t in theirs]
        distances = [stroke_distance(o, m) for o, m in zip(strokes, mapped)]
        worst = max(range(len(distances)), key=distances.__getitem__)
        worst_overall = max(worst_overall, distances[worst])
        far = [i for i, d in enumerate(distances) if d > LIMIT]
        rows.append(f"| {number} | {char} | {distances[worst]:.1f} | stroke {worst + 1}"
                    f"{'; over ' + str(int(LIMIT)) + ': ' + ', '.join(str(i + 1) for i in far) if far else ''} |")
        for i in far:
            explanation = EXPLANATIONS.get((number, i + 1), "UNEXPLAINED")
            findings.append(f"- {number} {char}, stroke {i + 1}: {distances[i]:.1f} units; "
                            f"{hint(i, strokes[i], mapped)}. {explanation}")

    lines = [
        "# Kanji cross-check against python3-kanjidraw",
        "",
        "Generated by tools/chardata/crosscheck_kanjidraw.py. kanjidraw (Debian package python3-kanjidraw,",
        "AGPL-3.0-or-later; its stroke data comes from another stroke-order dataset than ours) gives the",
        "start and end of every stroke in its own order. Its box is fitted onto our 480-unit box per kanji",
        "(x and y scale and offset, least squares over that kanji's starts and ends), since the two",
        "datasets size and place each kanji differently. For reference, one map over all fifty kanji is",
        f"x = {ax:.4f} · x' + {bx:.2f}, y = {ay:.4f} · y' + {by:.2f}.",
        "For each kanji, the largest distance (units of our box) between one of our starts or ends and the",
        "start or end of the stroke with the same number in kanjidraw. The two datasets draw from",
        "different fonts, so distances of 10 to 30 units are differences of shape; a stroke over",
        f"{int(LIMIT)} units is listed below with what kanjidraw's other strokes say about it.",
        "",
        f"Largest distance over all fifty kanji: {worst_overall:.1f} units.",
        "",
        "| No. | Kanji | Largest distance | Where |",
        "| --- | --- | --- | --- |",
        *rows,
        "",
        f"## Strokes further apart than {int(LIMIT)} units",
        "",
        *(findings or ["None."]),
        "",
    ]
    REPORT.parent.mkdir(parents=True, exist_ok=True)
    REPORT.write_text("\n".join(lines), encoding="utf-8")
    print(f"{REPORT}: largest distance {worst_overall:.1f}; {len(findings)} strokes over {LIMIT:g}")
    for finding in findings:
        print(finding)


if __name__ == "__main__":
    main()
