"""Full-screen pictures: the paper behind every screen, the banner, the title and the splash.

A background covers the whole 320 × 480 design area, because the no-border fit
shows all of its height on tall phones and all of its width on tablets; what
matters sits inside the part every screen shows (about 270 × 426 points
around the centre).
"""

import numpy as np

from common import (
    AI,
    ASSETS,
    INK,
    INK_SOFT,
    KINARI,
    PX,
    SAKURA,
    SERIF_BLACK,
    SERIF_SEMIBOLD,
    SHU,
    WASHI,
    WASHI_DEEP,
    Canvas,
    blur,
    brush,
    cairo_mask,
    ink_texture,
    rng,
    shadow,
    stamp_texture,
    text_mask,
    value_noise,
)
from paper import washi

W, H = 320 * PX, 480 * PX


def back1():
    washi(W, H, 11, WASHI).save("back1.png", colours=96)


def seigaiha(w, h, radius, generator):
    """The wave pattern of overlapping fans, drawn as thin concentric arcs."""

    def draw(ctx):
        ctx.set_line_width(1.2)
        rows = int(h / (radius / 2)) + 3
        cols = int(w / radius) + 3
        for row in range(rows):
            y = row * radius / 2
            offset = radius / 2 if row % 2 else 0
            for col in range(-1, cols):
                x = col * radius + offset
                for k in (1.0, 0.75, 0.5):
                    ctx.new_sub_path()
                    ctx.arc(x, y, radius * k * 0.55, np.pi, 2 * np.pi)
                ctx.stroke()

    return cairo_mask(w, h, draw)


def back2():
    """The indigo banner across the top of the menu and the practice page."""
    band_pt, edge_pt = 40, 4
    c = Canvas(W, (band_pt + edge_pt) * PX)
    g = rng(21)
    bottom = band_pt * PX + (value_noise(1, W, 14, g)[0] - 0.5) * 5
    yy = np.arange(c.h)[:, None]
    band = np.clip(bottom[None, :] - yy + 0.5, 0, 1)
    c.fill(shadow(band, 0, 3, 2.5, 0.35), INK)
    cloth = washi(W, c.h, 22, AI, mottle=0.05, fibre_count=160, fibre_strength=0.12)
    cloth.multiply_alpha(band)
    c.over(cloth.data)
    c.fill(seigaiha(W, c.h, 44, g) * band * 0.16, KINARI)
    c.fill(np.clip(1 - np.abs(yy - (bottom[None, :] - 5)) / 1.2, 0, 1) * 0.5, KINARI)
    c.save("back2.png")


def sakura_sprig(w, h, seed):
    """A brush-painted branch with a few blossoms, for the corner of the title."""
    g = rng(seed)
    branch = np.zeros((h, w), np.float32)
    brush(branch, [(w * 1.02, h * 0.08), (w * 0.7, h * 0.22), (w * 0.42, h * 0.3), (w * 0.12, h * 0.52)], 9, end=0.2, dry=0.6, seed=seed)
    brush(branch, [(w * 0.62, h * 0.25), (w * 0.5, h * 0.5), (w * 0.52, h * 0.7)], 5, end=0.15, dry=0.5, seed=seed + 1)
    blossoms = np.zeros((h, w), np.float32)
    centres = [(0.46, 0.28), (0.25, 0.43), (0.55, 0.58), (0.78, 0.17), (0.13, 0.55), (0.36, 0.36)]
    for i, (fx, fy) in enumerate(centres):
        r = (15 + 6 * g.random()) * (0.6 if i >= 4 else 1)
        cx, cy = fx * w, fy * h
        turn = g.random() * np.pi

        def draw(ctx, cx=cx, cy=cy, r=r, turn=turn):
            for k in range(5):
                a = turn + k * 2 * np.pi / 5
                ctx.save()
                ctx.translate(cx + np.cos(a) * r * 0.5, cy + np.sin(a) * r * 0.5)
                ctx.rotate(a)
                ctx.scale(r * 0.55, r * 0.38)
                ctx.arc(0, 0, 1, 0, 2 * np.pi)
                ctx.restore()
                ctx.fill()

        blossoms = np.maximum(blossoms, cairo_mask(w, h, draw))
    return branch, blossoms


def title_art(c, top_pt):
    """The game's name in large brushy type, with the red seal beside it."""
    w = c.w
    cy = top_pt * PX
    name = text_mask(w, c.h, "てならい", w / 2, cy, 60 * PX, face=SERIF_BLACK)
    c.fill(shadow(name, 2, 2, 2, 0.18), INK)
    c.fill(ink_texture(name, 31), INK)
    seal = cairo_mask(w, c.h, lambda ctx: (ctx.rectangle(w / 2 + 118 * PX - 22, cy - 104, 44, 56), ctx.fill()))
    cut = text_mask(w, c.h, "手習", w / 2 + 118 * PX, cy - 76, 20, face=SERIF_BLACK, vertical=True, spacing=1.05)
    c.fill(stamp_texture(np.clip(seal - cut, 0, 1), 32, holes=0.12), SHU)
    sub = text_mask(w, c.h, "ひらがな ・ カタカナ ・ かんじ", w / 2, cy + 50 * PX, 12 * PX, face=SERIF_SEMIBOLD)
    c.fill(sub, INK_SOFT)
    line = np.zeros((c.h, w), np.float32)
    brush(line, [(w / 2 - 110 * PX, cy + 36 * PX), (w / 2, cy + 35 * PX), (w / 2 + 110 * PX, cy + 37 * PX)], 5, end=0.1, dry=0.8, seed=33)
    c.fill(line * 0.8, SHU)


def background():
    """The title: its name in the upper middle, blossoms at the edges, the lower part kept calm for the records."""
    c = washi(W, H, 41, WASHI)
    branch, blossoms = sakura_sprig(150 * PX, 120 * PX, 42)
    sprig = Canvas(150 * PX, 120 * PX)
    sprig.fill(ink_texture(branch, 43), INK_SOFT, 0.85)
    sprig.fill(blossoms, SAKURA, 0.85)
    sprig.fill(blur(blossoms, 2) * 0.25, SHU)
    c.paste(sprig, W - sprig.w, 78 * PX)
    title_art(c, 480 - 300)
    yy = np.arange(H)[:, None] / H
    c.fill(np.clip((yy - 0.72) * 3, 0, 1) * np.ones((1, W)) * 0.10, WASHI_DEEP)
    c.save("background.png", colours=128)


def default_splash():
    """The splash: one big brushed 手 on the paper with the name below."""
    c = washi(W, H, 51, WASHI)
    big = text_mask(W, H, "手", W / 2, H / 2 - 40 * PX, 170 * PX, face=SERIF_BLACK)
    c.fill(blur(big, 1.2) * 0.10, INK)
    circle = np.zeros((H, W), np.float32)
    angles = np.linspace(np.pi * 0.62, np.pi * 2.5, 60)
    r = 118 * PX
    pts = [(W / 2 + np.cos(a) * r * (1 + 0.03 * np.sin(3 * a)), H / 2 - 40 * PX + np.sin(a) * r) for a in angles]
    brush(circle, pts, 16, start=0.8, end=0.15, ease=0.1, dry=0.9, seed=52)
    c.fill(ink_texture(circle, 53), INK, 0.9)
    name = text_mask(W, H, "てならい", W / 2, H / 2 + 118 * PX, 34 * PX, face=SERIF_BLACK)
    c.fill(name, INK)
    sub = text_mask(W, H, "もじを かいて みよう", W / 2, H / 2 + 150 * PX, 12 * PX, face=SERIF_SEMIBOLD)
    c.fill(sub, INK_SOFT)
    # The seal is pressed over the brush circle, so its character is printed in paper colour on the red
    # rather than cut out, which would let the black brush show through.
    seal = cairo_mask(W, H, lambda ctx: (ctx.arc(W / 2 + 88 * PX, H / 2 + 40 * PX, 15 * PX, 0, 2 * np.pi), ctx.fill()))
    c.fill(stamp_texture(seal, 54, holes=0.06), SHU)
    c.fill(text_mask(W, H, "習", W / 2 + 88 * PX, H / 2 + 40 * PX, 18 * PX, face=SERIF_BLACK) * seal, WASHI)
    c.save("Default.png", colours=128)


def container():
    """Only measured, never shown: 320 points wide, the width a full-width screen shows."""
    Canvas(W, H).save("images/container.png", root=ASSETS)


def generate():
    back1()
    back2()
    background()
    default_splash()
    container()


if __name__ == "__main__":
    generate()
