"""The title's progress bars: one stroke of a broad brush, white, for the game to tint.

The title shows each bar in three pieces of this picture: its pressed-in head
and its dry tail at their own size, and the even middle stretched between them
to the bar's length. The stroke is drawn at three times the size it is shown at
on a 2:3 screen (6 points high), so that it stays crisp on the largest tablets.
"""

import numpy as np

from common import PX, Canvas, brush, ink_texture

WHITE = (1.0, 1.0, 1.0)
WIDTH_PT, HEIGHT_PT = 180, 18  # head and tail are the first and last 18 points


def generate():
    c = Canvas.points(WIDTH_PT, HEIGHT_PT)
    m = np.zeros((c.h, c.w), np.float32)
    cy = c.h / 2
    points = [(5 * PX, cy + 0.6 * PX), (40 * PX, cy - 0.3 * PX), (140 * PX, cy + 0.3 * PX), (WIDTH_PT * PX - 4 * PX, cy)]
    brush(m, points, 15 * PX, dry=0.12, seed=211, start=0.95, belly=1.0, end=0.7, ease=0.06)
    c.fill(ink_texture(m, 212, strength=0.18), WHITE)
    c.save("util/bar_brush.png")


if __name__ == "__main__":
    generate()
