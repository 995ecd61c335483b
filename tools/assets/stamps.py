"""The teacher's stamps: three large ones pressed on the paper, and three small marks per grade.

Grade 1 is a festive 花丸 (たいへんよくできました), grade 2 よくできました, grade 3
がんばりましょう. The judgement turns the large stamp a quarter turn clockwise
as it lands, so the files hold them a quarter turn anticlockwise and the stamp
comes to rest upright.
"""

import numpy as np
from PIL import Image, ImageDraw

from common import (
    PX,
    SERIF_BLACK,
    SERIF_BOLD,
    SHU,
    Canvas,
    brush,
    cairo_mask,
    font,
    stamp_texture,
    text_mask,
)

BIG_PT = 110
SMALL_PT = 28
SMALL_OPACITY = 0.8  # the small marks lie over the character in the menu, which must stay legible


def ring(size, cx, cy, radius, width):
    return cairo_mask(size, size, lambda ctx: (ctx.set_line_width(width), ctx.arc(cx, cy, radius, 0, 2 * np.pi), ctx.stroke()))


def arc_text(size, text, cx, cy, radius, centre_angle, span, size_px, face=SERIF_BOLD):
    """Characters set along the lower arc of a circle, reading left to right with their feet outward."""
    k = 2  # drawn at twice the size, then reduced, for clean edges
    image = Image.new("L", (size * k, size * k), 0)
    glyph_font = font(face, round(size_px * k))
    n = len(text)
    for i, ch in enumerate(text):
        a = centre_angle + span / 2 - span * (i / (n - 1) if n > 1 else 0.5)
        x, y = cx + np.cos(a) * radius, cy + np.sin(a) * radius
        box = round(size_px * k * 1.6)
        glyph = Image.new("L", (box, box), 0)
        ImageDraw.Draw(glyph).text((box / 2, box / 2), ch, font=glyph_font, fill=255, anchor="mm")
        glyph = glyph.rotate(90 - np.degrees(a), resample=Image.Resampling.BICUBIC)
        image.paste(255, (round(x * k - box / 2), round(y * k - box / 2)), glyph)
    image = image.resize((size, size), Image.Resampling.LANCZOS)
    return np.asarray(image, np.float32) / 255


def hanamaru(mask, cx, cy, radius, width, petals=9):
    """The flower circle: a spiral in the middle, then petals looping around it in one stroke."""
    turns = np.linspace(0, 2.6 * 2 * np.pi, 120)
    spiral = [(cx + np.cos(a - np.pi / 2) * radius * 0.55 * a / turns[-1], cy + np.sin(a - np.pi / 2) * radius * 0.55 * a / turns[-1]) for a in turns]
    brush(mask, spiral, width, start=0.7, end=0.9, ease=0.05)
    big, small = radius * 0.8, radius * 0.2
    t = np.linspace(0, 2 * np.pi * 1.02, 600)
    loop = [(cx + big * np.cos(a) + small * np.cos((petals + 1) * a), cy + big * np.sin(a) + small * np.sin((petals + 1) * a)) for a in t]
    brush(mask, loop, width, start=0.9, end=0.5, ease=0.03)
    return mask


def big_stamp(grade):
    size = BIG_PT * PX
    c = Canvas(size, size)
    cx = cy = size / 2
    m = np.maximum(ring(size, cx, cy, size / 2 - 5, 5), ring(size, cx, cy, size / 2 - 12, 1.8))
    if grade == 1:
        hanamaru(m, cx, cy - 14, 62, 7)
        m = np.maximum(m, arc_text(size, "たいへんよくできました", cx, cy, size / 2 - 27, np.pi / 2, np.radians(164), 19, face=SERIF_BLACK))
    elif grade == 2:
        flower = np.zeros((size, size), np.float32)
        for k in range(5):
            a = -np.pi / 2 + k * 2 * np.pi / 5
            petal = cairo_mask(size, size, lambda ctx, a=a: (ctx.save(), ctx.translate(cx + np.cos(a) * 11, 52 + np.sin(a) * 11), ctx.rotate(a), ctx.scale(11, 7.5), ctx.arc(0, 0, 1, 0, 2 * np.pi), ctx.restore(), ctx.fill()))
            flower = np.maximum(flower, petal)
        flower -= cairo_mask(size, size, lambda ctx: (ctx.arc(cx, 52, 4, 0, 2 * np.pi), ctx.fill()))
        m = np.maximum(m, np.clip(flower, 0, 1))
        m = np.maximum(m, text_mask(size, size, "よく", cx, cy + 6, 46, face=SERIF_BLACK))
        m = np.maximum(m, text_mask(size, size, "できました", cx, cy + 50, 27, face=SERIF_BLACK))
    else:
        sprout = np.zeros((size, size), np.float32)
        brush(sprout, [(cx, 72), (cx + 1, 58), (cx, 46)], 4, end=0.7)
        for d in (-1, 1):
            leaf = cairo_mask(size, size, lambda ctx, d=d: (ctx.save(), ctx.translate(cx + d * 13, 44), ctx.rotate(d * -0.5), ctx.scale(14, 7), ctx.arc(0, 0, 1, 0, 2 * np.pi), ctx.restore(), ctx.fill()))
            sprout = np.maximum(sprout, leaf)
        m = np.maximum(m, sprout)
        m = np.maximum(m, text_mask(size, size, "がんばり", cx, cy + 10, 36, face=SERIF_BLACK))
        m = np.maximum(m, text_mask(size, size, "ましょう", cx, cy + 50, 36, face=SERIF_BLACK))
    c.fill(stamp_texture(np.clip(m, 0, 1), 300 + grade, holes=0.18), SHU)
    c.quarter_turn_left().save(f"stamp/stamp{grade}.png")


def small_mark(grade, variant):
    size = SMALL_PT * PX
    cx = cy = size / 2
    m = np.zeros((size, size), np.float32)
    r = size / 2 - 4
    if (grade, variant) == (1, 1):
        hanamaru(m, cx, cy, r, 3.4, petals=7)
    elif (grade, variant) == (1, 2):
        for k in range(5):
            a = -np.pi / 2 + k * 2 * np.pi / 5
            pts = []
            for s in np.linspace(-1, 1, 9):
                rr = r * (0.35 + 0.65 * np.sqrt(1 - s * s)) - (2.5 if abs(s) < 0.15 else 0)
                pts.append((cx + np.cos(a + s * 0.55) * rr, cy + np.sin(a + s * 0.55) * rr))
            brush(m, pts, 3.2, start=0.9, end=0.7, ease=0.1)
        m = np.maximum(m, cairo_mask(size, size, lambda ctx: (ctx.arc(cx, cy, 3.2, 0, 2 * np.pi), ctx.fill())))
    elif (grade, variant) == (1, 3):
        circle(m, cx, cy, r - 5, 3.0)
        for k in range(8):
            a = k * np.pi / 4
            px, py = cx + np.cos(a) * (r - 1), cy + np.sin(a) * (r - 1)
            m = np.maximum(m, cairo_mask(size, size, lambda ctx, px=px, py=py: (ctx.arc(px, py, 3.2, 0, 2 * np.pi), ctx.fill())))
    elif (grade, variant) == (2, 1):
        circle(m, cx, cy, r, 3.4)
        circle(m, cx, cy, r * 0.55, 3.0)
    elif (grade, variant) == (2, 2):
        pts = []
        for k in range(11):
            a = -np.pi / 2 + k * np.pi / 5 * 2 * 2
            pts.append((cx + np.cos(a) * r, cy + 1.5 + np.sin(a) * r))
        brush(m, pts[:6], 3.2, start=1.0, end=0.8, ease=0.05)
    elif (grade, variant) == (2, 3):
        t = np.linspace(0, 2 * np.pi * 1.03, 200)
        pts = [(cx + (r - 1.5 + 1.6 * np.sin(12 * a)) * np.cos(a), cy + (r - 1.5 + 1.6 * np.sin(12 * a)) * np.sin(a)) for a in t]
        brush(m, pts, 3.0, start=1.0, end=0.7, ease=0.05)
    elif (grade, variant) == (3, 1):
        circle(m, cx, cy, r, 3.2)
    elif (grade, variant) == (3, 2):
        brush(m, [(cx, cy + r), (cx + 0.5, cy + 2), (cx, cy - 3)], 3, end=0.7)
        for d in (-1, 1):
            a = np.linspace(0, 2 * np.pi, 40)
            lx, ly = cx + d * 7.5, cy - 6
            pts = [(lx + 8 * np.cos(s) * np.cos(d * 0.5) - 4.5 * np.sin(s) * np.sin(d * 0.5), ly + 8 * np.cos(s) * np.sin(d * 0.5) * -1 + 4.5 * np.sin(s) * np.cos(d * 0.5)) for s in a]
            brush(m, pts, 2.6, start=1.0, end=1.0)
    else:
        tri = [(cx, cy - r + 1), (cx + r * 0.93, cy + r * 0.7), (cx - r * 0.93, cy + r * 0.7), (cx, cy - r + 1), (cx + r * 0.3, cy - r * 0.45)]
        brush(m, tri, 3.2, start=1.0, end=0.8, ease=0.04)
    c = Canvas(size, size)
    c.fill(stamp_texture(np.clip(m, 0, 1), 400 + grade * 10 + variant, holes=0.08), SHU, SMALL_OPACITY / 0.92)
    c.save(f"stamp/stamp{grade}_{variant}.png")


def circle(mask, cx, cy, r, width):
    angles = np.linspace(-2.0, -2.0 + 2 * np.pi * 1.06, 48)
    pts = [(cx + np.cos(a) * r, cy + np.sin(a) * r * 0.97) for a in angles]
    return brush(mask, pts, width, start=1.0, end=0.6, ease=0.08)


def generate():
    for grade in (1, 2, 3):
        big_stamp(grade)
        for variant in (1, 2, 3):
            small_mark(grade, variant)


if __name__ == "__main__":
    generate()
