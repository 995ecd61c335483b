"""Regenerates everything derived from chardata/sources:

    chardata/stroke_tables.cpp            the tables compiled into AppData
    chardata/centre_tables.cpp            the centre lines and number discs compiled in, for the judge
    chardata/centre_lines.txt             resolved centre lines, read by the tests
    chardata/guide_numbers.txt            where each guide's number discs stand, read by the tests
    assets/images/character/ca%d_l.png    model on the paper
    assets/images/guide/guide_ca%d.png    stroke-order guide on the paper
    chardata/review/contact_sheet.png     every character with its points, for review

    /usr/bin/python3 tools/chardata/generate.py

Needs the packages of scripts/deps/tools/chardata.txt (./scripts/install-deps
--tools) and, for the kanji, `npm ci` in tools/chardata. Kana sources are
skipped with a message while tools/chardata/kana.py is absent; a missing
source file is reported and skipped as well. Every source is checked against
the counts table, the fixed rows and the point range; one that fails is
reported, left out, and makes the run end with an error.

The small pictures "character/ca%d.png" (menu, panel, guide button) are cut
from the models by tools/assets/characters.py; run it after this.
"""

import shutil
import subprocess
import sys
from pathlib import Path

import contact_sheet
import counts
import cpp_tables
import kanji
import line_shape
import render
import source

ROOT = Path(__file__).resolve().parents[2]
CHARDATA = ROOT / "chardata"
IMAGES = ROOT / "assets" / "images"
LOW, HIGH = 40, 458


class SourceError(Exception):
    pass


def _glyph_module(glyph):
    if glyph == "outline":
        return kanji
    if glyph == "klee":
        try:
            import kana
        except ImportError as error:
            raise ModuleNotFoundError(f"tools/chardata/kana.py is not available ({error})") from None
        return kana
    raise SourceError(f"unknown glyph kind '{glyph}'")


def check_source(number, src):
    wanted = counts.COUNTS[number]
    name = f"{number:03d}.txt"
    if src.number != number:
        raise SourceError(f"{name}: says number {src.number}")
    if (len(src.strokes), len(src.checks)) != wanted:
        raise SourceError(f"{name}: {len(src.strokes)} strokes / {len(src.checks)} checks, "
                          f"the counts table wants {wanted[0]} / {wanted[1]}")
    points = [p for stroke in src.strokes for p in (stroke[0], stroke[-1])] + list(src.checks)
    for x, y in points:
        if x != int(x) or y != int(y):
            raise SourceError(f"{name}: stored point ({x:g}, {y:g}) is not whole")
        if not (LOW <= x <= HIGH and LOW <= y <= HIGH):
            raise SourceError(f"{name}: stored point ({x:g}, {y:g}) outside {LOW}..{HIGH}")
    if number in counts.TELLING_ROWS:
        records, checks = counts.TELLING_ROWS[number]
        ours = [tuple(int(v) for v in (*s[0], *s[-1])) for s in src.strokes]
        if ours != records or [tuple(map(int, p)) for p in src.checks] != checks:
            raise SourceError(f"{name}: differs from the fixed row of number {number}")


def check_centre_lines(number, src, lines):
    if len(lines) != len(src.strokes):
        raise SourceError(f"{number:03d}: {len(lines)} centre lines for {len(src.strokes)} strokes")
    for index, (line, stroke) in enumerate(zip(lines, src.strokes)):
        if tuple(line[0]) != tuple(stroke[0]) or tuple(line[-1]) != tuple(stroke[-1]):
            raise SourceError(f"{number:03d}: centre line {index + 1} does not run from its start to its end")
    faults = line_shape.faults(number, lines)
    if faults:
        raise SourceError(f"{number:03d}: " + "; ".join(faults))


def collect():
    """number -> (source, glyph module), and the list of sources that failed their checks.
    Prints what is skipped."""
    found, skipped, invalid = {}, [], []
    for number in range(1, 151):
        if counts.COUNTS[number] is None:
            continue
        path = source.path_for(number)
        if not path.exists():
            skipped.append(f"{number}: no source {path.relative_to(ROOT)}")
            continue
        try:
            src = source.load(number)
            check_source(number, src)
        except (SourceError, ValueError) as error:
            invalid.append(str(error))
            continue
        try:
            found[number] = (src, _glyph_module(src.glyph))
        except ModuleNotFoundError as error:
            skipped.append(f"{number}: {error}")
    for line in skipped:
        print(f"skipped {line}")
    for line in invalid:
        print(f"invalid {line}")
    return found, invalid


def main():
    found, invalid = collect()
    sources, lines, sheet, discs = {}, {}, {}, {}
    (IMAGES / "character").mkdir(parents=True, exist_ok=True)
    (IMAGES / "guide").mkdir(parents=True, exist_ok=True)
    for number, (src, module) in found.items():
        try:
            mask = module.glyph_mask(src, render.MASK_PX)
            resolved = module.centre_lines(src)
        except FileNotFoundError as error:
            sys.exit(f"generate: {error}")
        try:
            check_centre_lines(number, src, resolved)
        except SourceError as error:
            sys.exit(f"generate: {error}")
        render.model_picture(mask).save(IMAGES / "character" / f"ca{number}_l.png", optimize=True)
        guide, discs[number] = render.guide_picture(resolved)
        guide.save(IMAGES / "guide" / f"guide_ca{number}.png", optimize=True)
        sources[number], lines[number], sheet[number] = src, resolved, (src, mask, resolved)
        print(f"{number} {src.char}")
    tables = CHARDATA / "stroke_tables.cpp"
    tables.write_text(cpp_tables.stroke_tables_cpp(sources), encoding="utf-8")
    centres = CHARDATA / "centre_tables.cpp"
    centres.write_text(cpp_tables.centre_tables_cpp(sources, lines, discs), encoding="utf-8")
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", str(tables), str(centres)], cwd=ROOT, check=True)
    else:
        print("generate: clang-format not found; stroke_tables.cpp and centre_tables.cpp left unformatted")
    (CHARDATA / "centre_lines.txt").write_text(cpp_tables.centre_lines_txt(sources, lines), encoding="utf-8")
    disc_radius = render.GUIDE_DISC_RADIUS / render.PIXELS_PER_UNIT
    (CHARDATA / "guide_numbers.txt").write_text(cpp_tables.guide_numbers_txt(discs, disc_radius), encoding="utf-8")
    (CHARDATA / "review").mkdir(exist_ok=True)
    contact_sheet.sheet(sheet, CHARDATA / "review" / "contact_sheet.png")
    print(f"generate: {len(sources)} of 142 characters written")
    if invalid:
        sys.exit(f"generate: {len(invalid)} sources failed their checks (listed above) and were left out")


if __name__ == "__main__":
    main()
