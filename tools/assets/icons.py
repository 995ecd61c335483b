"""The desktop icon: the title's 手習 seal pressed on a square of washi, in every size the install ships.

Each size is drawn at its own pixels rather than shrunk from the largest, so the two characters keep
whole, crisp strokes at 48 pixels; the paper's fibres and the stamp's speckles, which would only blur
the strokes there, are left to the sizes large enough to show them.
"""

import numpy as np

from PIL import Image

from common import ROOT, SERIF_BLACK, SHU, WASHI, Canvas, cairo_mask, rounded_rect, stamp_texture, text_mask
from paper import washi

SIZES = (48, 64, 128, 256, 512)
ICONS = ROOT / "packaging" / "icons"


def icon(size):
    s = size
    margin = s / 24
    sheet = cairo_mask(s, s, lambda ctx: (rounded_rect(ctx, margin, margin, s - 2 * margin, s - 2 * margin, s * 0.16), ctx.fill()))
    c = Canvas(s, s)
    paper = washi(s, s, 61, WASHI, fibre_count=None if s >= 128 else 1)
    c.paste(paper, 0, 0)
    c.multiply_alpha(sheet)
    seal_w, seal_h = s * 0.58, s * 0.84
    seal = cairo_mask(
        s, s, lambda ctx: (rounded_rect(ctx, (s - seal_w) / 2, (s - seal_h) / 2, seal_w, seal_h, s * 0.03), ctx.fill())
    )
    cut = text_mask(s, s, "手習", s / 2, s / 2, s * 0.37, face=SERIF_BLACK, vertical=True, spacing=1.03)
    print_ = np.clip(seal - cut, 0, 1)
    c.fill(stamp_texture(print_, 62, holes=0.08) if s >= 128 else print_ * 0.95, SHU)
    return c


def generate():
    ICONS.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        # A palette keeps the corners' transparency and makes the large sizes a tenth of their size.
        image = icon(size).to_image().quantize(128, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        image.save(ICONS / f"{size}.png", optimize=True)


if __name__ == "__main__":
    generate()
