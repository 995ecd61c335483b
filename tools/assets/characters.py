"""The character pictures of the menu cells and the panel above the paper, cut from the models.

Each "character/ca%d.png" is the model on the paper ("character/ca%d_l.png",
made by tools/chardata) cut to its ink box and scaled so that the longer side
of the ink fills the same share of the picture for every character: a flat
ヘ and a small メ then fill their cells alike. The picture is as large as the
panel shows it on the largest screens (73 points at 4.8 pixels a point), so
no screen scales it up.
"""

import numpy as np
from PIL import Image

from common import IMAGES

SIDE_PX = 352
INK_SHARE = 0.9  # of the side, for the longer side of the ink box
INK_ALPHA = 8  # alpha above which a pixel counts as ink


def fitted(model):
    rgba = np.asarray(model.convert("RGBA"))
    alpha = rgba[..., 3]
    ys, xs = np.nonzero(alpha > INK_ALPHA)
    if len(xs) == 0:
        return Image.new("RGBA", (SIDE_PX, SIDE_PX))  # nothing drawn: a clear picture
    box = (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1)
    ink = rgba[ys[0], xs[0], :3]
    width, height = box[2] - box[0], box[3] - box[1]
    scale = INK_SHARE * SIDE_PX / max(width, height)
    size = (max(1, round(width * scale)), max(1, round(height * scale)))
    # The ink is one colour: only its coverage is resampled.
    coverage = Image.fromarray(alpha).crop(box).resize(size, Image.Resampling.LANCZOS)
    levels = np.zeros((SIDE_PX, SIDE_PX), np.uint8)
    left, top = (SIDE_PX - size[0]) // 2, (SIDE_PX - size[1]) // 2
    levels[top : top + size[1], left : left + size[0]] = np.asarray(coverage)
    # One colour at 256 levels of coverage is exactly a palette picture, a
    # quarter of the size of the same pixels in RGBA.
    picture = Image.fromarray(levels, "P")
    picture.putpalette([int(v) for v in ink] * 256)
    picture.info["transparency"] = bytes(range(256))
    return picture


def generate():
    folder = IMAGES / "character"
    for model in sorted(folder.glob("ca*_l.png")):
        number = model.name[2:-6]
        picture = fitted(Image.open(model))
        picture.save(folder / f"ca{number}.png", optimize=True, transparency=picture.info.get("transparency"))


if __name__ == "__main__":
    generate()
