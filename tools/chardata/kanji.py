"""Kanji glyphs and centre lines from the hanzi-writer-data-jp package.

The package draws each kanji in a 1024-unit box with y growing upward; a
source's place line "place k dx dy" maps a package point (x, y) to
(k * x + dx, k * (900 - y) + dy) in the 480-unit box. Each stroke of the
package has its own outline, so the picture is the union of the stroke
outlines and a single stroke can be drawn on its own.
"""

import json
import re
from pathlib import Path

import cairo
import numpy as np

import tails

PACKAGE_DIR = Path(__file__).resolve().parent / "node_modules" / "hanzi-writer-data-jp"
PACKAGE_HINT = "run `npm ci` in tools/chardata to fetch hanzi-writer-data-jp 0.0.1"
# Scaled about the box centre, a little under 480 / 1024 so that the long strokes keep clear of the edges.
DEFAULT_PLACE = (0.45, 9.6, 9.6)

_TOKEN = re.compile(r"[MLQCZ]|-?\d+(?:\.\d+)?")


def package_entry(char):
    path = PACKAGE_DIR / f"{char}.json"
    if not path.exists():
        raise FileNotFoundError(f"{path} not found: {PACKAGE_HINT}")
    return json.loads(path.read_text(encoding="utf-8"))


def _placement(source):
    return tuple(source.place) if source.place else DEFAULT_PLACE


def to_box(point, place):
    k, dx, dy = place
    x, y = point
    return (k * x + dx, k * (900 - y) + dy)


def medians(char, place=DEFAULT_PLACE):
    """The package's stroke medians mapped into the 480-unit box."""
    return [[to_box(p, place) for p in stroke] for stroke in package_entry(char)["medians"]]


def _unbent(point):
    return point


def _trace_outline(context, path_text, place, bend=_unbent):
    tokens = _TOKEN.findall(path_text)
    i = 0
    current = (0.0, 0.0)

    def take_point():
        nonlocal i
        point = bend(to_box((float(tokens[i]), float(tokens[i + 1])), place))
        i += 2
        return point

    command = None
    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
            if command == "Z":
                context.close_path()
                continue
        if command == "M":
            current = take_point()
            context.move_to(*current)
            command = "L"
        elif command == "L":
            current = take_point()
            context.line_to(*current)
        elif command == "Q":
            control, end = take_point(), take_point()
            # Quadratic to cubic: control points two thirds of the way toward the quadratic's control.
            c1 = (current[0] + 2 / 3 * (control[0] - current[0]), current[1] + 2 / 3 * (control[1] - current[1]))
            c2 = (end[0] + 2 / 3 * (control[0] - end[0]), end[1] + 2 / 3 * (control[1] - end[1]))
            context.curve_to(*c1, *c2, *end)
            current = end
        elif command == "C":
            c1, c2, end = take_point(), take_point(), take_point()
            context.curve_to(*c1, *c2, *end)
            current = end
        else:
            raise ValueError(f"unsupported outline command {command!r}")


def outline_mask(char, px, place=DEFAULT_PLACE, strokes=None, bends=None):
    """Coverage of the listed strokes (all by default) at px x px over the 480-unit box; `bends`
    maps a stroke index to a function its outline's box points go through."""
    surface = cairo.ImageSurface(cairo.FORMAT_A8, px, px)
    context = cairo.Context(surface)
    context.scale(px / 480, px / 480)
    context.set_fill_rule(cairo.FILL_RULE_WINDING)
    outlines = package_entry(char)["strokes"]
    for index in strokes if strokes is not None else range(len(outlines)):
        _trace_outline(context, outlines[index], place, (bends or {}).get(index, _unbent))
        context.fill()
    surface.flush()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(px, stride)[:, :px]
    return data.astype(np.float32) / 255.0


def glyph_mask(source, px):
    # A shortening bends only its own stroke's outline: the strokes it crosses keep their ink.
    bends = {stroke - 1: tails.bend_for(source, stroke - 1) for stroke, *_ in source.shorten}
    return outline_mask(source.char, px, _placement(source), bends=bends)


def centre_lines(source):
    # A kanji source already holds the whole centre line of every stroke.
    return [list(stroke) for stroke in source.strokes]
