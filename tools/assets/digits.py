"""Score digits in the teacher's red pen, written stroke by stroke.

Each digit is a list of strokes in a 32 × 42 point box (y downward), written
in the order a Japanese school teaches. Frame k of F shows the first k / F of
the whole pen path, so the last frame is the complete digit.
"""

import numpy as np

from common import AKA, PX, Canvas, brush, ink_texture

FRAMES = {0: 5, 1: 4, 2: 5, 3: 5, 4: 6, 5: 6, 6: 4, 7: 5, 8: 5, 9: 5}
BOX = (32, 42)
SMALL_BOX = (18, 24)


def ellipse(cx, cy, rx, ry, start, turn, n=40):
    a = np.linspace(start, start + turn, n)
    return [(cx + rx * np.cos(t), cy + ry * np.sin(t)) for t in a]


STROKES = {
    0: [ellipse(16, 21.5, 10.5, 15.5, -np.pi / 2 - 0.15, -2 * np.pi * 1.04)],
    1: [[(10, 11), (14.5, 7.5), (18, 4.5), (18, 20), (18, 37.5)]],
    2: [[(7, 13), (10, 7), (16, 4.8), (23, 7.5), (24.5, 13.5), (20, 22), (13, 29.5), (6.5, 37)], [(6.5, 37), (16, 36.6), (26.5, 36.8)]],
    3: [[(7, 9), (13, 5), (20, 5), (24.5, 9.5), (22, 16), (14, 19.5)], [(14, 19.5), (22, 21), (26, 27), (24, 34), (16, 37.5), (6.5, 34)]],
    4: [[(19.5, 5), (12, 16), (5.5, 27.5), (16, 27.5), (28, 27.5)], [(21, 14), (21, 26), (21, 38)]],
    5: [[(10, 5.5), (9.5, 12), (8.5, 19)], [(8.5, 19), (15, 16.5), (22.5, 18.5), (25.5, 25.5), (23, 33), (15.5, 37.5), (6.5, 34.5)], [(10, 5.5), (17.5, 5.5), (25, 5)]],
    6: [[(22.5, 5.5), (15, 10), (9, 18), (7, 27), (10, 35), (17, 37.8), (23.5, 33.5), (24.5, 26), (18.5, 20.5), (11, 22), (7.5, 27)]],
    7: [[(6, 11), (6.3, 6.5)], [(6.3, 6.5), (16, 6.3), (26, 6.5), (20, 17), (16, 27), (14, 38)]],
    8: [[(23.5, 10), (17, 5), (9.5, 7.5), (9, 14), (16, 19.5), (24, 25), (24.5, 33), (16, 38), (7.5, 33.5), (8, 25.5), (16, 19.5), (22.5, 14), (23.5, 10)]],
    9: [[(23.5, 11), (17, 5), (9.5, 7.5), (8, 14.5), (13, 20), (20.5, 18), (23.5, 11)], [(23.5, 11), (23, 24), (21.5, 38)]],
}


def path_lengths(strokes):
    return [sum(np.hypot(*np.subtract(b, a)) for a, b in zip(s, s[1:])) for s in strokes]


def write(box_pt, strokes, fraction, width, seed):
    """The digit with the pen having travelled `fraction` of its whole path."""
    c = Canvas.points(*box_pt)
    sx = c.w / (BOX[0] * PX)
    sy = c.h / (BOX[1] * PX)
    mask = np.zeros((c.h, c.w), np.float32)
    lengths = path_lengths(strokes)
    budget = fraction * sum(lengths)
    for stroke, length in zip(strokes, lengths):
        if budget <= 0:
            break
        pts = [(x * PX * sx, y * PX * sy) for x, y in stroke]
        brush(mask, pts, width, upto=min(1.0, budget / length), start=1.1, belly=1.0, end=0.55, ease=0.1)
        budget -= length
    c.fill(ink_texture(mask, seed, 0.08), AKA)
    return c


def generate():
    for digit, frames in FRAMES.items():
        for k in range(1, frames + 1):
            write(BOX, STROKES[digit], k / frames, 6.5, 500 + digit).save(f"score/score{digit}_{k}.png")
        write(SMALL_BOX, STROKES[digit], 1.0, 5.4, 600 + digit).save(f"score/score{digit}-2.png")


if __name__ == "__main__":
    generate()
