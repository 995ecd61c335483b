"""What lies on and around the writing paper: the sheet, the brush, the marks and the notices."""

import numpy as np

from common import (
    AI,
    AKA,
    INK,
    PX,
    SERIF_BLACK,
    SERIF_BOLD,
    SHEET,
    SHU,
    Canvas,
    blur,
    brush,
    cairo_mask,
    rounded_rect,
    shadow,
    stamp_texture,
    text_mask,
)
from paper import washi
from plates import plate

FRAME_PT = 260  # the sheet; the thumbnails of past attempts shrink it by 72.5 / 260
WRITING_PT = 236  # the square the character is written in, centred on the sheet


def dashed(ctx, x0, y0, x1, y1, dash, gap):
    ctx.set_dash([dash, gap])
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.set_dash([])


def frame():
    """Calligraphy practice paper: the writing square with its red guide cross, on a soft white sheet."""
    size = FRAME_PT * PX
    c = Canvas(size, size)
    m = 4
    sheet = cairo_mask(size, size, lambda ctx: (rounded_rect(ctx, m, m, size - 2 * m, size - 2 * m - 2, 6), ctx.fill()))
    c.fill(shadow(sheet, 1, 3, 3, 0.30), INK)
    paper = washi(size, size, 61, SHEET, mottle=0.012, fibre_strength=0.35)
    paper.multiply_alpha(sheet)
    c.over(paper.data)
    half = WRITING_PT * PX / 2
    lo, hi = size / 2 - half, size / 2 + half

    def square(ctx):
        ctx.set_line_width(2.2)
        ctx.rectangle(lo, lo, hi - lo, hi - lo)
        ctx.stroke()

    def cross(ctx):
        ctx.set_line_width(1.6)
        dashed(ctx, size / 2, lo + 4, size / 2, hi - 4, 8, 6)
        dashed(ctx, lo + 4, size / 2, hi - 4, size / 2, 8, 6)

    def diagonals(ctx):
        ctx.set_line_width(1.2)
        dashed(ctx, lo + 6, lo + 6, hi - 6, hi - 6, 3, 9)
        dashed(ctx, hi - 6, lo + 6, lo + 6, hi - 6, 3, 9)

    c.fill(cairo_mask(size, size, square), SHU, 0.55)
    c.fill(cairo_mask(size, size, cross), SHU, 0.35)
    c.fill(cairo_mask(size, size, diagonals), SHU, 0.18)
    c.save("frame.png")


def black():
    """The brush: a felt-pen dot 9 points across, solid in the middle, soft at the rim.

    One dot is stamped per point of finger movement, so the line is as wide as the dot.
    """
    size = 9 * PX
    c = Canvas(size, size)
    yy, xx = np.mgrid[0:size, 0:size]
    d = np.sqrt((xx + 0.5 - size / 2) ** 2 + (yy + 0.5 - size / 2) ** 2)
    core, rim = size / 2 - 3.0, size / 2
    a = np.clip((rim - d) / (rim - core), 0, 1) ** 1.5
    c.fill(a, INK)
    c.save("black.png")


def incollect():
    """The mark on a point that was missed: an indigo ×. A red circle means "correct" in a classroom,
    so the miss is marked in the other pen, the way a teacher ticks off what to try again."""
    size = 18 * PX
    c = Canvas(size, size)
    cross = np.zeros((size, size), np.float32)
    k = size / 2 - 7
    brush(cross, [(size / 2 - k, size / 2 - k), (size / 2 + k, size / 2 + k)], 4.6, start=1.0, end=0.7, ease=0.1)
    brush(cross, [(size / 2 + k, size / 2 - k), (size / 2 - k, size / 2 + k)], 4.6, start=1.0, end=0.7, ease=0.1)
    rim = np.clip(blur(cross, 1.2) * 5, 0, 1)
    c.fill(rim, SHEET)  # a paper-white rim keeps the mark clear on the ink
    c.fill(blur(cross, 0.3), AI, 0.95)
    c.save("incollect.png")


def advice_ring():
    """The ring the judgement's advice draws round a stroke's number disc and round the place on the
    paper it speaks of; indigo like the missed-point mark, since a red ring would say "correct"."""
    size = 22 * PX
    c = Canvas(size, size)
    yy, xx = np.mgrid[0:size, 0:size]
    d = np.sqrt((xx + 0.5 - size / 2) ** 2 + (yy + 0.5 - size / 2) ** 2)
    middle, half = size / 2 - 2.5 * PX, 1.2 * PX
    ring = np.clip(half + 0.5 - np.abs(d - middle), 0, 1).astype(np.float32)
    rim = np.clip(blur(ring, 1.2) * 5, 0, 1)
    c.fill(rim, SHEET)
    c.fill(ring, AI, 0.95)
    c.save("advice_ring.png")


def miss():
    """A slim tag hanging under the paper when a stroke starts or ends off its place; slim, so the
    scores of the newest attempts in the strip below stay readable."""
    c, shape = plate(76, 10, 71, edge=AKA, radius_pt=3, edge_px=1.6, margin_pt=0.5)
    text = text_mask(c.w, c.h, "ずれているよ！", c.w / 2, c.h / 2 - 0.5, 7 * PX, face=SERIF_BOLD)
    c.fill(text * shape, AKA)
    c.save("miss.png")


def time_over():
    """Stamped in indigo at the corner of the paper when the time has run out."""
    c = Canvas.points(110, 36)
    box = cairo_mask(c.w, c.h, lambda ctx: (rounded_rect(ctx, 6, 6, c.w - 12, c.h - 12, 8), ctx.fill()))
    inner = cairo_mask(c.w, c.h, lambda ctx: (rounded_rect(ctx, 11, 11, c.w - 22, c.h - 22, 5), ctx.fill()))
    text = text_mask(c.w, c.h, "じかんぎれ", c.w / 2, c.h / 2 + 1, 17 * PX, face=SERIF_BLACK)
    border = np.clip(box - inner, 0, 1)
    c.fill(stamp_texture(np.clip(border + text, 0, 1), 81, holes=0.2), AI)
    c.save("timeOver.png")


def square():
    """A cell of the character menu: a small square of practice paper the character sits on."""
    c = Canvas.points(28, 32)
    m = 2
    cell = cairo_mask(c.w, c.h, lambda ctx: (rounded_rect(ctx, m, m, c.w - 2 * m, c.h - 2 * m - 1, 5), ctx.fill()))
    c.fill(shadow(cell, 0.5, 1.5, 1.2, 0.28), INK)
    paper = washi(c.w, c.h, 91, SHEET, mottle=0.015, fibre_count=6, fibre_strength=0.3)
    paper.multiply_alpha(cell)
    c.over(paper.data)

    def cross(ctx):
        ctx.set_line_width(1.0)
        dashed(ctx, c.w / 2, m + 4, c.w / 2, c.h - m - 5, 3, 3)
        dashed(ctx, m + 4, (c.h - 1) / 2, c.w - m - 4, (c.h - 1) / 2, 3, 3)

    def edge(ctx):
        ctx.set_line_width(1.4)
        rounded_rect(ctx, m + 0.7, m + 0.7, c.w - 2 * m - 1.4, c.h - 2 * m - 2.4, 4.5)
        ctx.stroke()

    c.fill(cairo_mask(c.w, c.h, cross), SHU, 0.3)
    c.fill(cairo_mask(c.w, c.h, edge), INK, 0.45)
    c.save("square.png")


def generate():
    frame()
    black()
    incollect()
    advice_ring()
    miss()
    time_over()
    square()


if __name__ == "__main__":
    generate()
