"""Authoring panels for kana: the placed glyph on a labelled grid with its
skeleton and skeleton nodes, the stroke-order reference glyph beside it, and
whatever points or centre lines are given drawn over it.

    /usr/bin/python3 tools/chardata/kana/panels.py [--nodes] OUT.png NUMBER...

With --nodes the skeleton's end nodes are marked and their coordinates, in
box units, printed per glyph: the starting points for authoring waypoints.
Without it each panel shows the resolved centre lines.
"""

import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from skimage.morphology import skeletonize

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import kana  # noqa: E402
import source  # noqa: E402

REFERENCE_FONT = "/usr/share/fonts/truetype/kanjistrokeorders/KanjiStrokeOrders_v4.003.ttf"
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
COLOURS = [(230, 25, 75), (60, 140, 60), (0, 110, 230), (245, 130, 48), (145, 30, 180),
           (70, 190, 200), (200, 50, 200), (128, 128, 0)]
KANA_FONT = kana.FONT_PATH
SCALE = 1  # panel pixels per box unit


def _label_font(size):
    try:
        return ImageFont.truetype(LABEL_FONT, size)
    except OSError:
        return ImageFont.load_default()


def skeleton_nodes(skeleton):
    """Skeleton pixels with one neighbour (ends) or three or more (junctions)."""
    padded = np.pad(skeleton.astype(np.uint8), 1)
    neighbours = sum(np.roll(np.roll(padded, dy, 0), dx, 1)
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dy or dx)[1:-1, 1:-1]
    ends = np.argwhere(skeleton & (neighbours == 1))
    junctions = np.argwhere(skeleton & (neighbours >= 3))
    return ends, junctions


def _arrow(draw, a, b, colour, width):
    draw.line([a, b], fill=colour, width=width)
    angle = math.atan2(b[1] - a[1], b[0] - a[0])
    for side in (-1, 1):
        tip = (b[0] - 16 * math.cos(angle + side * 0.45), b[1] - 16 * math.sin(angle + side * 0.45))
        draw.line([b, tip], fill=colour, width=width)


def glyph_panel(src, lines=None, show_nodes=False):
    size = kana.BOX * SCALE
    mask = kana.glyph_mask(src, size)
    image = Image.new("RGB", (size, size), "white")
    ink = (255 - mask * 80).astype(np.uint8)
    image.paste(Image.fromarray(np.stack([ink] * 3, -1)))
    draw = ImageDraw.Draw(image)
    small = _label_font(14)
    for v in range(0, kana.BOX + 1, 20):
        colour = (150, 150, 220) if v % 100 == 0 else (225, 225, 240)
        draw.line([(v * SCALE, 0), (v * SCALE, size)], fill=colour)
        draw.line([(0, v * SCALE), (size, v * SCALE)], fill=colour)
        if v % 100 == 0:
            draw.text((v * SCALE + 2, 2), str(v), fill=(90, 90, 200), font=small)
            draw.text((2, v * SCALE + 2), str(v), fill=(90, 90, 200), font=small)
    skeleton = skeletonize(mask >= 0.5)
    image_array = np.array(image)
    image_array[skeleton] = (150, 150, 150)
    image = Image.fromarray(image_array)
    draw = ImageDraw.Draw(image)
    if show_nodes:
        ends, junctions = skeleton_nodes(skeleton)
        for row, col in ends:
            draw.rectangle([col - 3, row - 3, col + 3, row + 3], outline=(0, 0, 0))
            draw.text((col + 4, row - 16), f"{col // SCALE},{row // SCALE}", fill=(0, 0, 0), font=small)
        for row, col in junctions:
            draw.ellipse([col - 3, row - 3, col + 3, row + 3], outline=(200, 0, 0))
    label = _label_font(22)
    for k, stroke in enumerate(src.strokes):
        colour = COLOURS[k % len(COLOURS)]
        line = lines[k] if lines else stroke
        pixels = [(x * SCALE, y * SCALE) for x, y in line]
        if len(pixels) > 1:
            draw.line(pixels, fill=colour, width=4)
            third = max(1, len(pixels) * 2 // 3)
            _arrow(draw, pixels[third - 1], pixels[min(third + 1, len(pixels) - 1)], colour, 3)
        for x, y in stroke:
            draw.ellipse([x * SCALE - 4, y * SCALE - 4, x * SCALE + 4, y * SCALE + 4], outline=colour, width=2)
        sx, sy = stroke[0]
        ex, ey = stroke[-1]
        draw.ellipse([sx * SCALE - 9, sy * SCALE - 9, sx * SCALE + 9, sy * SCALE + 9], outline=colour, width=3)
        draw.rectangle([ex * SCALE - 8, ey * SCALE - 8, ex * SCALE + 8, ey * SCALE + 8], outline=colour, width=3)
        draw.text((sx * SCALE + 10, sy * SCALE - 28), str(k + 1), fill=colour, font=label)
    for j, (x, y) in enumerate(src.checks):
        draw.line([(x * SCALE - 10, y * SCALE), (x * SCALE + 10, y * SCALE)], fill=(0, 0, 0), width=3)
        draw.line([(x * SCALE, y * SCALE - 10), (x * SCALE, y * SCALE + 10)], fill=(0, 0, 0), width=3)
        draw.text((x * SCALE + 6, y * SCALE + 4), f"c{j + 1}", fill=(0, 0, 0), font=small)
    return image


def reference_panel(char, size):
    image = Image.new("RGB", (size, size), "white")
    draw = ImageDraw.Draw(image)
    draw.text((size * 0.08, size * 0.02), char, fill="black", font=ImageFont.truetype(REFERENCE_FONT, int(size * 0.82)))
    return image


def sheet(sources, lines_by_number=None, columns=3, show_nodes=False):
    size = kana.BOX * SCALE
    half = size * 3 // 4
    rows = math.ceil(len(sources) / columns)
    out = Image.new("RGB", (columns * (size + half + 20), rows * (size + 40)), (200, 200, 200))
    draw = ImageDraw.Draw(out)
    for i, src in enumerate(sources):
        x0 = (i % columns) * (size + half + 20)
        y0 = (i // columns) * (size + 40)
        lines = lines_by_number.get(src.number) if lines_by_number else None
        out.paste(glyph_panel(src, lines, show_nodes), (x0, y0 + 30))
        out.paste(reference_panel(src.char, half), (x0 + size + 10, y0 + 30))
        draw.text((x0 + 4, y0 + 2), f"{src.number} {src.char}  {len(src.strokes)}/{len(src.checks)}",
                  fill="black", font=ImageFont.truetype(KANA_FONT, 24))
    return out


def main(argv):
    show_nodes = "--nodes" in argv
    args = [a for a in argv[1:] if a != "--nodes"]
    out = Path(args[0])
    sources = [source.load(int(arg)) for arg in args[1:]]
    if show_nodes:
        for src in sources:
            ends, _ = skeleton_nodes(skeletonize(kana.glyph_mask(src, kana.BOX * SCALE) >= 0.5))
            print(src.number, src.char, "ends", " ".join(f"{c // SCALE},{r // SCALE}" for r, c in ends))
        sheet(sources, show_nodes=True).save(out)
    else:
        sheet(sources, {s.number: kana.centre_lines(s) for s in sources if s.strokes}).save(out)


if __name__ == "__main__":
    main(sys.argv)
