"""Review sheets: every picture at its design size over what it lies on, and mock-ups of whole screens.

Sheets are drawn at two pixels per design point, the pictures' own density,
into docs/art/.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw

from common import ASSETS, IMAGES, PX, ROOT, SANS_BOLD, font

OUT = ROOT / "docs" / "art"
LABEL = 20
PAD = 16


def load(name):
    path = ASSETS / name if (ASSETS / name).exists() else IMAGES / name
    return Image.open(path).convert("RGBA")


def tile(picture, ground, extra=24, min_width=150):
    """The picture centred on a piece of its ground, with room around it."""
    w, h = max(min_width, picture.width + 2 * extra), picture.height + 2 * extra
    base = load(ground[:-1]).resize((w, h)) if ground.endswith("!") else None
    if base is None:
        g = load(ground)
        if g.width < w or g.height < h:
            g = g.resize((max(w, g.width), max(h, g.height)))
        left, top = (g.width - w) // 2, (g.height - h) // 2
        base = g.crop((left, top, left + w, top + h))
    base = base.copy()
    base.alpha_composite(picture, ((w - picture.width) // 2, extra))
    return base


def sheet(title, entries, width=1500, scale=1.0):
    """entries: (asset name, ground asset name); pictures laid out in rows."""
    tiles = []
    for name, ground in entries:
        picture = load(name)
        if scale != 1.0:
            picture = picture.resize((round(picture.width * scale), round(picture.height * scale)), Image.Resampling.LANCZOS)
        t = tile(picture, ground)
        if scale != 1.0 and ground in ("back1.png",):
            pass
        tiles.append((name, t, picture.size))
    rows, row, x = [], [], PAD
    for item in tiles:
        if row and x + item[1].width > width:
            rows.append(row)
            row, x = [], PAD
        row.append(item)
        x += item[1].width + PAD
    if row:
        rows.append(row)
    heights = [max(t.height for _, t, _ in r) + LABEL * 2 + PAD for r in rows]
    out = Image.new("RGBA", (width, sum(heights) + 60), (250, 248, 244, 255))
    draw = ImageDraw.Draw(out)
    draw.text((PAD, 14), title, font=font(SANS_BOLD, 26), fill=(40, 40, 40))
    y = 60
    small = font(SANS_BOLD, 15)
    for r, hgt in zip(rows, heights):
        x = PAD
        for name, t, size in r:
            out.alpha_composite(t, (x, y))
            pts = f"{size[0] / PX / scale:g}×{size[1] / PX / scale:g} pt"
            draw.text((x, y + t.height + 3), name, font=small, fill=(30, 30, 30))
            draw.text((x, y + t.height + 3 + LABEL), pts, font=small, fill=(110, 110, 110))
            x += t.width + PAD
        y += hgt
    return out


def contact_sheets():
    OUT.mkdir(parents=True, exist_ok=True)
    screens = [(n, "back1.png") for n in ("back1.png", "background.png", "Default.png", "images/container.png")]
    sheet("Screens (shown at half their design size)", screens, scale=0.5).save(OUT / "sheet-screens.png")
    practice = [
        ("back2.png", "back1.png"),
        ("frame.png", "back1.png"),
        ("backBtn.png", "back2.png"),
        ("saikaiBtn.png", "back1.png"),
        ("btn_left.png", "back1.png"),
        ("btn_right.png", "back1.png"),
        ("trash.png", "back1.png"),
        ("guideBtn.png", "frame.png"),
        ("miss.png", "back1.png"),
        ("timeOver.png", "frame.png"),
        ("incollect.png", "frame.png"),
        ("black.png", "frame.png"),
        ("square.png", "back1.png"),
    ]
    sheet("Practice page and menu", practice).save(OUT / "sheet-practice.png")
    title = [
        ("startBtn1.png", "background.png"),
        ("startBtn2.png", "background.png"),
        ("icon-setting.png", "background.png"),
        ("link/icon-sorvin.png", "background.png"),
        ("link/linkBG.png", "background.png"),
        ("link/icon_2.png", "link/linkBG.png"),
        ("link/icon_3.png", "link/linkBG.png"),
        ("link/icon_4.png", "link/linkBG.png"),
        ("util/modalwindow.png", "back1.png"),
        ("util/btn_modalclose.png", "util/modalwindow.png"),
        ("util/btn_yes_ja.png", "util/modalwindow.png"),
        ("util/btn_no_ja.png", "util/modalwindow.png"),
        ("util/btn_yes_en.png", "util/modalwindow.png"),
        ("util/btn_no_en.png", "util/modalwindow.png"),
        ("util/btn_close_ja.png", "util/modalwindow.png"),
        ("util/btn_close_en.png", "util/modalwindow.png"),
        ("util/btn_close.png", "back1.png"),
        ("util/sorvlogo.png", "back1.png"),
    ]
    sheet("Title, links and dialogs", title).save(OUT / "sheet-title.png")
    stamps = [(f"stamp/stamp{g}.png", "frame.png") for g in (1, 2, 3)]
    stamps += [(f"stamp/stamp{g}_{v}.png", "square.png!") for g in (1, 2, 3) for v in (1, 2, 3)]
    sheet("Stamps (the large ones as the picture files hold them: turned a quarter left)", stamps).save(OUT / "sheet-stamps.png")
    frames = {0: 5, 1: 4, 2: 5, 3: 5, 4: 6, 5: 6, 6: 4, 7: 5, 8: 5, 9: 5}
    digits = [(f"score/score{d}_{k}.png", "frame.png") for d in range(10) for k in range(1, frames[d] + 1)]
    digits += [(f"score/score{d}-2.png", "frame.png") for d in range(10)]
    digits += [(f"particle/{n}.png", "back1.png") for n in ("sakura", "confetti", "dot")]
    sheet("Score digits, stroke by stroke; small digits; particle textures", digits, width=1700).save(OUT / "sheet-digits.png")


if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).parent))
    contact_sheets()
