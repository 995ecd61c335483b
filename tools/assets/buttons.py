"""Buttons and panels, with their captions baked in, in the game's Mincho."""

import numpy as np

import cairo

from common import (
    AI,
    AI_LIGHT,
    INK,
    INK_SOFT,
    KINARI,
    MATCHA,
    PX,
    SAKURA,
    SERIF_BLACK,
    SERIF_BOLD,
    SHEET,
    SHU,
    WASHI,
    Canvas,
    brush,
    cairo_mask,
    ink_texture,
    stamp_texture,
    text_mask,
)
from plates import plate


def caption(c, shape, text, size_pt, cx=None, cy=None, colour=INK, face=SERIF_BOLD, vertical=False):
    cx = c.w / 2 if cx is None else cx
    cy = c.h / 2 if cy is None else cy
    c.fill(text_mask(c.w, c.h, text, cx, cy, size_pt * PX, face=face, vertical=vertical) * shape, colour)


def arrow(mask, cx, cy, size, direction, width):
    """A brushed arrowhead pointing left (-1) or right (+1)."""
    d = direction
    brush(mask, [(cx - d * size * 0.35, cy - size * 0.55), (cx + d * size * 0.35, cy), (cx - d * size * 0.35, cy + size * 0.55)], width, end=0.5, ease=0.12)
    return mask


def back_button():
    """Sits on the indigo banner: a light card reading もどる with an arrow."""
    c, shape = plate(52, 26, 101, radius_pt=12)
    m = np.zeros((c.h, c.w), np.float32)
    arrow(m, 10 * PX, c.h / 2 - 1, 8 * PX, -1, 4)
    c.fill(m * shape, SHU)
    caption(c, shape, "もどる", 11, cx=31 * PX, cy=c.h / 2 - 1)
    c.save("backBtn.png")


def retry_button():
    """The retry card beside the strip of attempts: a turning arrow over もういちど."""
    c, shape = plate(64, 50, 111, radius_pt=8)
    ring = np.zeros((c.h, c.w), np.float32)
    cx, cy, r = c.w / 2, 18 * PX, 9 * PX
    angles = np.linspace(np.pi * 1.15, np.pi * 2.85, 30)
    pts = [(cx + np.cos(a) * r, cy + np.sin(a) * r) for a in angles]
    brush(ring, pts, 5, start=0.9, end=0.6, ease=0.1)
    tip = pts[-1]
    tangent = np.array(pts[-1]) - np.array(pts[-3])
    tangent /= np.linalg.norm(tangent)
    normal = np.array([-tangent[1], tangent[0]])
    head = [tuple(np.array(tip) + normal * 9 + tangent * -2), tuple(np.array(tip) + tangent * 10), tuple(np.array(tip) - normal * 9 + tangent * -2)]
    head_mask = cairo_mask(c.w, c.h, lambda ctx: (ctx.move_to(*head[0]), ctx.line_to(*head[1]), ctx.line_to(*head[2]), ctx.close_path(), ctx.fill()))
    c.fill(np.maximum(ring, head_mask) * shape, SHU)
    # 9.5 points keeps the caption 10 % clear of the card's edges.
    caption(c, shape, "もういちど", 9.5, cy=38 * PX)
    c.save("saikaiBtn.png")


def side_button(name, direction, text, seed):
    """A tall tab at the side of the paper: an arrow over a vertical caption."""
    c, shape = plate(36, 64, seed, radius_pt=10)
    m = np.zeros((c.h, c.w), np.float32)
    arrow(m, c.w / 2 + direction * 1, 17 * PX, 13 * PX, direction, 6)
    c.fill(m * shape, SHU)
    caption(c, shape, text, 11, cy=44 * PX, vertical=True)
    c.save(name)


def trash_button():
    """A waste basket of woven bamboo over けす."""
    c, shape = plate(36, 36, 121, radius_pt=9)
    m = np.zeros((c.h, c.w), np.float32)
    top, bottom, cx = 6 * PX, 21 * PX, c.w / 2
    brush(m, [(cx - 9 * PX, top), (cx + 9 * PX, top)], 4, end=0.7)
    brush(m, [(cx - 7.5 * PX, top + 3), (cx - 5.5 * PX, bottom)], 3.4, end=0.8)
    brush(m, [(cx + 7.5 * PX, top + 3), (cx + 5.5 * PX, bottom)], 3.4, end=0.8)
    brush(m, [(cx - 5.5 * PX, bottom), (cx + 5.5 * PX, bottom)], 3.4, end=0.8)
    for k in (-2.5, 0, 2.5):
        brush(m, [(cx + k * PX, top + 5), (cx + k * 0.8 * PX, bottom - 3)], 2.2, end=0.6)
    c.fill(m * shape, INK_SOFT)
    caption(c, shape, "けす", 9, cy=29 * PX)
    c.save("trash.png")


def guide_button():
    """The model toggle beside the paper, a round card with a small open book and おてほん."""
    c, shape = plate(40, 40, 131, round_shape=True, edge=SHU)
    m = np.zeros((c.h, c.w), np.float32)
    cx, cy = c.w / 2, 15 * PX
    brush(m, [(cx - 10 * PX, cy - 4 * PX), (cx - 5 * PX, cy - 5.5 * PX), (cx, cy - 3.5 * PX)], 3, end=0.8)
    brush(m, [(cx, cy - 3.5 * PX), (cx + 5 * PX, cy - 5.5 * PX), (cx + 10 * PX, cy - 4 * PX)], 3, end=0.8)
    brush(m, [(cx - 10 * PX, cy - 4 * PX), (cx - 10 * PX, cy + 4 * PX)], 3, end=0.8)
    brush(m, [(cx + 10 * PX, cy - 4 * PX), (cx + 10 * PX, cy + 4 * PX)], 3, end=0.8)
    brush(m, [(cx - 10 * PX, cy + 4 * PX), (cx - 5 * PX, cy + 2.5 * PX), (cx, cy + 4.5 * PX)], 3, end=0.8)
    brush(m, [(cx, cy + 4.5 * PX), (cx + 5 * PX, cy + 2.5 * PX), (cx + 10 * PX, cy + 4 * PX)], 3, end=0.8)
    brush(m, [(cx, cy - 3.5 * PX), (cx, cy + 4.5 * PX)], 2.4, end=0.8)
    c.fill(m * shape, INK)
    # Set small and high enough to stay 10 % inside the round card's ring.
    caption(c, shape, "おてほん", 5.6, cy=27 * PX, colour=SHU)
    c.save("guideBtn.png")


def player_button(name, number, text, seed, colour):
    """A player's name card: a round seal with the number, and the player's name."""
    c, shape = plate(84, 38, seed, radius_pt=8)
    sx, sy, r = 16 * PX, c.h / 2 - 1, 10.5 * PX
    seal = cairo_mask(c.w, c.h, lambda ctx: (ctx.arc(sx, sy, r, 0, 2 * np.pi), ctx.fill()))
    digit = text_mask(c.w, c.h, str(number), sx, sy - 1, 15 * PX, face=SERIF_BLACK)
    c.fill(stamp_texture(np.clip(seal - digit, 0, 1), seed + 1, holes=0.08) * shape, colour)
    caption(c, shape, text, 12, cx=54 * PX, cy=c.h / 2 - 1)
    c.save(name)


def gear_icon():
    """Settings: a gear drawn with the brush, on a round card."""
    c, shape = plate(28, 28, 141, round_shape=True)
    cx, cy = c.w / 2, c.h / 2 - 0.5

    def gear(ctx):
        teeth = 8
        outer, inner = 9.5 * PX, 7.2 * PX
        for k in range(teeth * 2):
            a0 = k * np.pi / teeth
            radius = outer if k % 2 == 0 else inner
            for a in np.linspace(a0, a0 + np.pi / teeth, 4):
                ctx.line_to(cx + np.cos(a) * radius, cy + np.sin(a) * radius)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc_negative(cx, cy, 3.2 * PX, 2 * np.pi, 0)
        ctx.close_path()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.fill()

    c.fill(ink_texture(cairo_mask(c.w, c.h, gear), 142) * shape, INK_SOFT)
    c.save("icon-setting.png")


def maker_icon():
    """The maker's round seal; it opens the maker's information page."""
    c, shape = plate(28, 28, 151, round_shape=True, edge=None, fill=SHU)
    ring = cairo_mask(c.w, c.h, lambda ctx: (ctx.set_line_width(1.6), ctx.arc(c.w / 2, c.h / 2 - 0.5, 10.5 * PX, 0, 2 * np.pi), ctx.stroke()))
    c.fill(ring * shape, KINARI, 0.9)
    caption(c, shape, "i", 15, cy=c.h / 2 - 1, colour=KINARI, face=SERIF_BLACK)
    c.save("link/icon-sorvin.png")


def link_panel():
    """The strip of recommended apps at the top of the title; the icons sit in its right two thirds."""
    c, shape = plate(250, 50, 161, radius_pt=10, fill=WASHI)
    caption(c, shape, "おすすめ", 11, cx=44 * PX, cy=17 * PX, colour=SHU)
    caption(c, shape, "アプリ", 11, cx=44 * PX, cy=32 * PX, colour=SHU)
    m = np.zeros((c.h, c.w), np.float32)
    brush(m, [(78 * PX, 9 * PX), (78 * PX, 41 * PX)], 2, end=0.3, dry=0.5, seed=162)
    c.fill(m * shape, INK_SOFT, 0.6)
    c.save("link/linkBG.png")


def app_icon(index, fill, glyph, glyph_colour, seed):
    """A rounded-square icon of one of the maker's other apps: one brushed character on dyed paper."""
    c, shape = plate(36, 36, seed, radius_pt=8, fill=fill, edge=None)
    caption(c, shape, glyph, 21, cy=c.h / 2 - 1, colour=glyph_colour, face=SERIF_BLACK)
    c.save(f"link/icon_{index}.png")


def maker_logo():
    """The maker's logo in the web page's strip."""
    c = Canvas.points(80, 28)
    full = np.ones((c.h, c.w), np.float32)
    seal = cairo_mask(c.w, c.h, lambda ctx: (ctx.arc(13 * PX, c.h / 2, 10 * PX, 0, 2 * np.pi), ctx.fill()))
    cut = text_mask(c.w, c.h, "i", 13 * PX, c.h / 2 - 1, 14 * PX, face=SERIF_BLACK)
    c.fill(stamp_texture(np.clip(seal - cut, 0, 1), 171, holes=0.06), SHU)
    c.fill(text_mask(c.w, c.h, "sorvin", 50 * PX, c.h / 2 - 1, 15 * PX, face=SERIF_BOLD) * full, INK)
    c.save("util/sorvlogo.png")


# The dialog shows its window at 1.5 times and its close button, inset by 35 % of its size on the window's
# corner, at 1.5 x 1.5. The window is narrow enough that the button stays on a 3:4 screen, which shows the
# least height per width: half the window plus 0.4 of the button, times 1.5, must stay below 160 points.
MODAL_WINDOW_PT = (182, 190)


def modal_window():
    """The dialog's window: a sheet of paper with a red rule above the buttons' row."""
    w, h = MODAL_WINDOW_PT
    c, shape = plate(w, h, 181, radius_pt=12, fill=SHEET, edge=AI, edge_px=3.2, margin_pt=3)
    m = np.zeros((c.h, c.w), np.float32)
    brush(m, [(26 * PX, 14 * PX), (w / 2 * PX, 13 * PX), ((w - 26) * PX, 14 * PX)], 2.4, end=0.2, dry=0.5, seed=182)
    c.fill(m * shape, SHU, 0.7)
    c.save("util/modalwindow.png")


def modal_close():
    """The round close button on the dialog's corner."""
    c, shape = plate(24, 24, 191, round_shape=True, fill=AI, edge=None, margin_pt=1)
    m = np.zeros((c.h, c.w), np.float32)
    k = 5 * PX
    brush(m, [(c.w / 2 - k, c.h / 2 - k), (c.w / 2 + k, c.h / 2 + k)], 4, end=0.7)
    brush(m, [(c.w / 2 + k, c.h / 2 - k), (c.w / 2 - k, c.h / 2 + k)], 4, end=0.7)
    c.fill(m * shape, KINARI)
    c.save("util/btn_modalclose.png")


def answer_button(name, text, fill, colour, size_pt, seed):
    c, shape = plate(56, 24, seed, radius_pt=8, fill=fill, edge=None if fill != SHEET else AI)
    caption(c, shape, text, size_pt, cy=c.h / 2 - 1, colour=colour)
    c.save(name)


def web_close():
    """Closes the web page: a round indigo button with a brushed cross."""
    c, shape = plate(36, 36, 201, round_shape=True, fill=AI, edge=None)
    m = np.zeros((c.h, c.w), np.float32)
    k = 7.5 * PX
    brush(m, [(c.w / 2 - k, c.h / 2 - k), (c.w / 2 + k, c.h / 2 + k)], 6, end=0.6)
    brush(m, [(c.w / 2 + k, c.h / 2 - k), (c.w / 2 - k, c.h / 2 + k)], 6, end=0.6)
    c.fill(m * shape, KINARI)
    c.save("util/btn_close.png")


def notice_close(name, text, seed):
    c, shape = plate(100, 36, seed, radius_pt=10, fill=AI, edge=None)
    caption(c, shape, text, 14, cy=c.h / 2 - 1, colour=KINARI)
    c.save(name)


def generate():
    back_button()
    retry_button()
    side_button("btn_left.png", -1, "まえ", 102)
    side_button("btn_right.png", 1, "つぎ", 103)
    trash_button()
    guide_button()
    player_button("startBtn1.png", 1, "ひとりめ", 104, SHU)
    player_button("startBtn2.png", 2, "ふたりめ", 106, AI)
    gear_icon()
    maker_icon()
    link_panel()
    app_icon(2, SAKURA, "か", INK, 163)
    app_icon(3, AI_LIGHT, "数", KINARI, 164)
    app_icon(4, MATCHA, "絵", KINARI, 165)
    maker_logo()
    modal_window()
    modal_close()
    for lang, yes, no, size in (("ja", "はい", "いいえ", 13), ("en", "Yes", "No", 13)):
        answer_button(f"util/btn_yes_{lang}.png", yes, SHU, KINARI, size, 192)
        answer_button(f"util/btn_no_{lang}.png", no, SHEET, AI, size, 193)
    web_close()
    notice_close("util/btn_close_ja.png", "とじる", 202)
    notice_close("util/btn_close_en.png", "Close", 203)


if __name__ == "__main__":
    generate()
