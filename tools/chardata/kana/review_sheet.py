"""Writes chardata/review/kana_sheet.png: every kana glyph with its resolved
centre lines (one colour per stroke, an arrow for the direction, the stroke
number at its start), starts as rings, ends as squares and extra check points
as crosses. One line per row of the kana table: hiragana left, katakana right.

    /usr/bin/python3 tools/chardata/kana/review_sheet.py
"""

import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import kana  # noqa: E402
import source  # noqa: E402

OUT = Path(__file__).resolve().parents[3] / "chardata" / "review" / "kana_sheet.png"
CELL = 240
LABEL = 26
PAD = 6
COLOURS = [(215, 25, 60), (30, 140, 60), (0, 100, 220), (235, 120, 20)]
LABEL_FONT = kana.FONT_PATH


def _arrowhead(draw, tip, angle, colour):
    for side in (-1, 1):
        end = (tip[0] - 11 * math.cos(angle + side * 0.5), tip[1] - 11 * math.sin(angle + side * 0.5))
        draw.line([tip, end], fill=colour, width=3)


def cell(src):
    scale = CELL / kana.BOX
    coverage = kana.glyph_mask(src, CELL)
    grey = (255 - coverage * 95).astype(np.uint8)
    image = Image.fromarray(np.stack([grey] * 3, -1))
    draw = ImageDraw.Draw(image)
    numbers = ImageFont.truetype(LABEL_FONT, 18)

    def px(point):
        return (point[0] * scale, point[1] * scale)

    for k, (stroke, line) in enumerate(zip(src.strokes, kana.centre_lines(src))):
        colour = COLOURS[k % len(COLOURS)]
        points = [px(p) for p in line]
        draw.line(points, fill=colour, width=3)
        middle = len(points) * 3 // 5
        a, b = points[max(middle - 2, 0)], points[min(middle + 2, len(points) - 1)]
        _arrowhead(draw, b, math.atan2(b[1] - a[1], b[0] - a[0]), colour)
        sx, sy = px(stroke[0])
        ex, ey = px(stroke[-1])
        draw.ellipse([sx - 6, sy - 6, sx + 6, sy + 6], outline=colour, width=2)
        draw.rectangle([ex - 5, ey - 5, ex + 5, ey + 5], outline=colour, width=2)
        draw.text((sx + 7, sy - 22), str(k + 1), fill=colour, font=numbers)
    for x, y in (px(p) for p in src.checks):
        draw.line([(x - 7, y), (x + 7, y)], fill=(0, 0, 0), width=2)
        draw.line([(x, y - 7), (x, y + 7)], fill=(0, 0, 0), width=2)
    return image


def main():
    columns, rows = 10, 10
    sheet = Image.new("RGB", (columns * (CELL + PAD) + PAD, rows * (CELL + LABEL + PAD) + PAD), (200, 200, 200))
    draw = ImageDraw.Draw(sheet)
    label = ImageFont.truetype(LABEL_FONT, 20)
    for row in range(rows):
        for column in range(columns):
            group = 0 if column < 5 else 100
            number = group + 5 * row + column % 5 + 1
            x0 = PAD + column * (CELL + PAD) + (PAD if column >= 5 else 0) // 2
            y0 = PAD + row * (CELL + LABEL + PAD)
            if number in source.EMPTY_NUMBERS:
                continue
            src = source.load(number)
            draw.text((x0 + 2, y0 + 2), f"{number} {src.char}  {len(src.strokes)}/{len(src.checks)}",
                      fill=(0, 0, 0), font=label)
            sheet.paste(cell(src), (x0, y0 + LABEL))
    OUT.parent.mkdir(parents=True, exist_ok=True)
    sheet.quantize(colors=256).save(OUT, optimize=True)
    print(OUT)


if __name__ == "__main__":
    main()
