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


def arc_text(size, text, cx, cy, radius, centre_angle, span, size_px, face=SERIF_BOLD, upper=False):
    """Characters set along an arc of a circle, reading left to right: on the lower arc with their feet
    outward, on the upper arc (upper=True) with their heads outward."""
    k = 2  # drawn at twice the size, then reduced, for clean edges
    image = Image.new("L", (size * k, size * k), 0)
    glyph_font = font(face, round(size_px * k))
    n = len(text)
    for i, ch in enumerate(text):
        along = i / (n - 1) if n > 1 else 0.5
        a = centre_angle - span / 2 + span * along if upper else centre_angle + span / 2 - span * along
        x, y = cx + np.cos(a) * radius, cy + np.sin(a) * radius
        box = round(size_px * k * 1.6)
        glyph = Image.new("L", (box, box), 0)
        ImageDraw.Draw(glyph).text((box / 2, box / 2), ch, font=glyph_font, fill=255, anchor="mm")
        glyph = glyph.rotate((-90 if upper else 90) - np.degrees(a), resample=Image.Resampling.BICUBIC)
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
        # The words in two arcs of large type, so they still read beside the score at a third of the size.
        hanamaru(m, cx, cy, 40, 6)
        m = np.maximum(m, arc_text(size, "たいへんよく", cx, cy, size / 2 - 31, -np.pi / 2, np.radians(150), 29, face=SERIF_BLACK, upper=True))
        m = np.maximum(m, arc_text(size, "できました", cx, cy, size / 2 - 31, np.pi / 2, np.radians(120), 29, face=SERIF_BLACK))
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


def star(mask, cx, cy, r, width, points=5, inner=0.45):
    """An outlined star, drawn as one brushed line round its tips."""
    pts = []
    for k in range(2 * points + 1):
        a = -np.pi / 2 + k * np.pi / points
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + np.cos(a) * rr, cy + np.sin(a) * rr))
    return brush(mask, pts, width, start=1.0, end=0.9, ease=0.02)


def small_mark(grade, variant):
    """The menu's mark of a character's latest grade. The mark lies over the character, so it either
    rings the cell's rim, as a teacher circles a good answer, or stands small in the top right corner;
    the character in the middle stays readable. Red circles and はなまる are for the good grades;
    grade 3 gets marks that encourage without saying "correct": a sparkle, a sprout, a triangle."""
    size = SMALL_PT * PX
    cx = cy = size / 2
    m = np.zeros((size, size), np.float32)
    r = size / 2 - 2.5
    corner_x, corner_y, corner_r = size - 5.5 * PX, 5.5 * PX, 4.8 * PX
    if (grade, variant) == (1, 1):
        t = np.linspace(0, 2 * np.pi * 1.02, 600)
        big, small = r - 2.6, 2.6
        loop = [(cx + big * np.cos(a) + small * np.cos(13 * a), cy + big * np.sin(a) + small * np.sin(13 * a)) for a in t]
        brush(m, loop, 2.6, start=0.9, end=0.6, ease=0.03)
    elif (grade, variant) == (1, 2):
        circle(m, cx, cy, r, 2.6)
        for k in range(5):
            a = -np.pi / 2 + k * 2 * np.pi / 5
            px, py = corner_x + np.cos(a) * corner_r * 0.55, corner_y + np.sin(a) * corner_r * 0.55
            m = np.maximum(m, cairo_mask(size, size, lambda ctx, px=px, py=py: (ctx.arc(px, py, corner_r * 0.45, 0, 2 * np.pi), ctx.fill())))
    elif (grade, variant) == (1, 3):
        circle(m, cx, cy, r - 2.5, 2.6)
        for k in range(8):
            a = k * np.pi / 4
            px, py = cx + np.cos(a) * (r + 0.5), cy + np.sin(a) * (r + 0.5)
            m = np.maximum(m, cairo_mask(size, size, lambda ctx, px=px, py=py: (ctx.arc(px, py, 2.4, 0, 2 * np.pi), ctx.fill())))
    elif (grade, variant) == (2, 1):
        circle(m, cx, cy, r, 2.6)
        circle(m, cx, cy, r - 4.5, 2.2)
    elif (grade, variant) == (2, 2):
        circle(m, cx, cy, r, 2.6)
        star(m, corner_x, corner_y, corner_r, 2.2)
    elif (grade, variant) == (2, 3):
        t = np.linspace(0, 2 * np.pi * 1.03, 200)
        pts = [(cx + (r - 1.5 + 1.6 * np.sin(12 * a)) * np.cos(a), cy + (r - 1.5 + 1.6 * np.sin(12 * a)) * np.sin(a)) for a in t]
        brush(m, pts, 2.6, start=1.0, end=0.7, ease=0.05)
    elif (grade, variant) == (3, 1):
        star(m, corner_x, corner_y, corner_r, 2.2, points=4, inner=0.35)
    elif (grade, variant) == (3, 2):
        sx, sy = corner_x, corner_y + corner_r
        brush(m, [(sx, sy), (sx + 0.3, sy - corner_r * 0.8), (sx, sy - corner_r * 1.1)], 2.2, end=0.7)
        for d in (-1, 1):
            a = np.linspace(0, 2 * np.pi, 40)
            lx, ly = sx + d * corner_r * 0.5, sy - corner_r * 1.2
            pts = [(lx + corner_r * 0.55 * np.cos(s) * np.cos(d * 0.5) - corner_r * 0.3 * np.sin(s) * np.sin(d * 0.5),
                    ly - corner_r * 0.55 * np.cos(s) * np.sin(d * 0.5) + corner_r * 0.3 * np.sin(s) * np.cos(d * 0.5)) for s in a]
            brush(m, pts, 2.0, start=1.0, end=1.0)
    else:
        k = corner_r * 0.9
        corner_y += 1.2 * PX
        tri = [(corner_x, corner_y - k), (corner_x + k * 0.95, corner_y + k * 0.75), (corner_x - k * 0.95, corner_y + k * 0.75),
               (corner_x, corner_y - k), (corner_x + k * 0.3, corner_y - k * 0.45)]
        brush(m, tri, 2.2, start=1.0, end=0.8, ease=0.04)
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
