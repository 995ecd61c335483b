"""Reads and writes the per-character source files in chardata/sources/.

One file per character number, named NNN.txt (001.txt .. 150.txt; the eight
empty numbers have no file). Lines, in this order; '#' starts a comment:

    number 1
    char あ
    glyph klee                  # where the picture comes from: "klee" (kana font) or "outline" (kanji data)
    place 1.0 0 0               # glyph placement in the 480-unit box; meaning depends on the glyph kind
    warp 110,97 109,130         # optional, kana only: after placement, this glyph point is pulled to that one
    shorten 1 end 28 -70 0      # optional: stroke 1's ink drawn 28 units shorter at its end (tails.py)
    stroke 137,168 180,160 303,137   # one line per stroke, in writing order: points along its centre line
    check 96,378                # one line per extra check point, in order

Coordinates are in the 480 x 480 box, x to the right, y downward. A stroke's
first point is its start, its last point its end. For kana the stroke lines
hold authored waypoints that the generator follows along the glyph's skeleton;
for kanji they hold the full centre line.
"""

from dataclasses import dataclass, field
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2] / "chardata" / "sources"
EMPTY_NUMBERS = {37, 39, 47, 49, 137, 139, 147, 149}


@dataclass
class CharacterSource:
    number: int
    char: str
    glyph: str
    place: list = field(default_factory=list)
    strokes: list = field(default_factory=list)  # list of lists of (x, y)
    checks: list = field(default_factory=list)  # list of (x, y)
    warp: list = field(default_factory=list)  # list of ((from x, from y), (to x, to y))
    shorten: list = field(default_factory=list)  # list of (stroke 1-based, at start, by, from, to)


def _point(text):
    x, y = text.split(",")
    return (float(x), float(y))


def parse(text, name="<source>"):
    fields = {}
    strokes, checks, warp, shorten = [], [], [], []
    for line_number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        try:
            if word == "stroke":
                strokes.append([_point(p) for p in rest.split()])
            elif word == "check":
                checks.append(_point(rest))
            elif word == "warp":
                pair = rest.split()
                if len(pair) != 2:
                    raise ValueError("warp takes two points: from and to")
                warp.append((_point(pair[0]), _point(pair[1])))
            elif word == "shorten":
                parts = rest.split()
                if len(parts) != 5 or parts[1] not in ("start", "end"):
                    raise ValueError("shorten takes a stroke, start or end, and three lengths: by, from, to")
                shorten.append((int(parts[0]), parts[1] == "start", *(float(v) for v in parts[2:])))
            elif word == "place":
                fields["place"] = [float(v) for v in rest.split()]
            elif word in ("number", "char", "glyph"):
                fields[word] = rest
            else:
                raise ValueError(f"unknown line '{word}'")
        except ValueError as error:
            raise ValueError(f"{name}:{line_number}: {error}") from None
    for required in ("number", "char", "glyph"):
        if required not in fields:
            raise ValueError(f"{name}: missing '{required}' line")
    return CharacterSource(int(fields["number"]), fields["char"], fields["glyph"],
                           fields.get("place", []), strokes, checks, warp, shorten)


def format_source(source, comment=None):
    def fmt(v):
        return f"{v:g}" if isinstance(v, float) else str(v)

    lines = [f"# {comment}"] if comment else []
    lines += [f"number {source.number}", f"char {source.char}", f"glyph {source.glyph}"]
    if source.place:
        lines.append("place " + " ".join(fmt(v) for v in source.place))
    for (fx, fy), (tx, ty) in source.warp:
        lines.append(f"warp {fmt(fx)},{fmt(fy)} {fmt(tx)},{fmt(ty)}")
    for stroke, at_start, by, start, stop in source.shorten:
        lines.append(f"shorten {stroke} {'start' if at_start else 'end'} {fmt(by)} {fmt(start)} {fmt(stop)}")
    for stroke in source.strokes:
        lines.append("stroke " + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in stroke))
    for x, y in source.checks:
        lines.append(f"check {fmt(x)},{fmt(y)}")
    return "\n".join(lines) + "\n"


def path_for(number):
    return SOURCE_DIR / f"{number:03d}.txt"


def load(number):
    path = path_for(number)
    return parse(path.read_text(encoding="utf-8"), str(path))


def save(source, comment=None):
    path_for(source.number).write_text(format_source(source, comment), encoding="utf-8")


def load_all():
    return {n: load(n) for n in range(1, 151) if n not in EMPTY_NUMBERS and path_for(n).exists()}
