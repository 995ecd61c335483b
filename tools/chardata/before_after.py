"""Before-and-after sheets of the character pictures, for review:

    /usr/bin/python3 tools/chardata/before_after.py [REVISION]

chardata/review/kana_before_after.png puts the model pictures of the kana that
the school-form change was about next to what they were at REVISION (default
ccaf1b8, the last revision with the brush-font kana); guides_before_after.png
does the same for the stroke-order guides that had forks, steps or hidden
numbers. The "before" pictures are read from git, so none is kept in the tree.
"""

import io
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parents[2]
REVIEW = ROOT / "chardata" / "review"
KANA = [28, 33, 2, 6, 26, 30, 9, 22, 24, 44, 46]  # ふ む い か は ほ け に ね れ わ
GUIDES = [28, 33, 5, 26, 30, 43, 145, 146, 56, 91, 84]  # ふ む お は ほ る ロ ワ 木 森 夏
CELL = 236
LABEL = 28
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def _picture(revision, relative):
    if revision is None:
        return Image.open(ROOT / relative).convert("RGBA")
    data = subprocess.run(["git", "show", f"{revision}:{relative}"], cwd=ROOT, check=True,
                          capture_output=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGBA")


def _cell(revision, number, with_guide):
    paper = Image.new("RGBA", (472, 472), (252, 250, 244, 255))
    model = _picture(revision, f"assets/images/character/ca{number}_l.png")
    if with_guide:
        model.putalpha(model.getchannel("A").point(lambda v: v * 2 // 5))
    paper.alpha_composite(model)
    if with_guide:
        paper.alpha_composite(_picture(revision, f"assets/images/guide/guide_ca{number}.png"))
    return paper.resize((CELL, CELL), Image.Resampling.LANCZOS)


def sheet(numbers, with_guide, revision, path):
    label = ImageFont.truetype(FONT, 18)
    image = Image.new("RGB", (LABEL * 4 + CELL * len(numbers), 2 * (CELL + LABEL)), "white")
    draw = ImageDraw.Draw(image)
    for row, (name, rev) in enumerate((("before", revision), ("after", None))):
        top = row * (CELL + LABEL)
        draw.text((4, top + LABEL + CELL // 2), name, fill="black", font=label)
        for column, number in enumerate(numbers):
            left = LABEL * 4 + column * CELL
            draw.text((left + 4, top + 4), str(number), fill="black", font=label)
            image.paste(_cell(rev, number, with_guide), (left, top + LABEL))
    image.save(path, optimize=True)
    print(path.relative_to(ROOT))


def main(argv):
    revision = argv[1] if len(argv) > 1 else "ccaf1b8"
    sheet(KANA, False, revision, REVIEW / "kana_before_after.png")
    sheet(GUIDES, True, revision, REVIEW / "guides_before_after.png")


if __name__ == "__main__":
    main(sys.argv)
