"""Review sheets: every picture at its design size over what it lies on, and mock-ups of whole screens.

Sheets are drawn at two pixels per design point, the pictures' own density,
into docs/art/.
"""

import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import particles

from common import ASSETS, IMAGES, PX, ROOT, SANS_BOLD, font

OUT = ROOT / "docs" / "art"


def save(image, name):
    """Review pictures are kept small in the repository: 256 colours are plenty to judge them by."""
    image.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG).save(OUT / name, optimize=True)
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


def generate():
    contact_sheets()
    mockups()


def contact_sheets():
    OUT.mkdir(parents=True, exist_ok=True)
    screens = [(n, "back1.png") for n in ("back1.png", "background.png", "Default.png", "images/container.png")]
    save(sheet("Screens (shown at half their design size)", screens, scale=0.5), "sheet-screens.png")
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
    save(sheet("Practice page and menu", practice), "sheet-practice.png")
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
    save(sheet("Title, links and dialogs", title), "sheet-title.png")
    stamps = [(f"stamp/stamp{g}.png", "frame.png") for g in (1, 2, 3)]
    stamps += [(f"stamp/stamp{g}_{v}.png", "square.png!") for g in (1, 2, 3) for v in (1, 2, 3)]
    save(sheet("Stamps (the large ones as the picture files hold them: turned a quarter left)", stamps), "sheet-stamps.png")
    frames = {0: 5, 1: 4, 2: 5, 3: 5, 4: 6, 5: 6, 6: 4, 7: 5, 8: 5, 9: 5}
    digits = [(f"score/score{d}_{k}.png", "frame.png") for d in range(10) for k in range(1, frames[d] + 1)]
    digits += [(f"score/score{d}-2.png", "frame.png") for d in range(10)]
    digits += [(f"particle/{n}.png", "back1.png") for n in ("sakura", "confetti", "dot")]
    save(sheet("Score digits, stroke by stroke; small digits; particle textures", digits, width=1700), "sheet-digits.png")


# Mock-ups -------------------------------------------------------------------
#
# Whole screens as a full-width 320 × 480 phone shows them, every picture
# placed by the screen's own layout rules. Character pictures come from the
# character model where they already exist; elsewhere a kana set in the
# system font stands in for them.

# The dialog sets its message in the system sans-serif; Noto Sans CJK stands in for it here.
SANS_STANDIN = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
MINCHO = ASSETS / "fonts" / "Yu Mincho Demibold.ttf"


class Screen:
    def __init__(self, w=320, h=480):
        self.w, self.h = w, h
        self.image = Image.new("RGBA", (w * PX, h * PX), (0, 0, 0, 255))

    def place(self, picture, x, y, scale=1.0, anchor=(0.5, 0.5), turn=0):
        """Puts a picture with its anchor at design point (x, y), y growing upward; `turn` is clockwise degrees."""
        if isinstance(picture, str):
            picture = load(picture)
        if scale != 1.0:
            picture = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))), Image.Resampling.LANCZOS)
        if turn:
            picture = picture.rotate(-turn, expand=True, resample=Image.Resampling.BICUBIC)
        left = round(x * PX - anchor[0] * picture.width)
        top = round((self.h - y) * PX - (1 - anchor[1]) * picture.height)
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(picture, (left, top))
        self.image.alpha_composite(layer)

    def text(self, text, x, y, size_pt, colour, face=MINCHO, anchor="mm", width=None):
        f = ImageFont.truetype(str(face), round(size_pt * PX))
        draw = ImageDraw.Draw(self.image)
        lines = wrap(text, f, width * PX) if width else [text]
        step = size_pt * PX * 1.25
        top = (self.h - y) * PX - step * (len(lines) - 1) / 2
        for i, line in enumerate(lines):
            draw.text((x * PX, top + i * step), line, font=f, fill=colour, anchor=anchor)

    def shade(self, colour):
        self.image.alpha_composite(Image.new("RGBA", self.image.size, colour))


def wrap(text, f, width):
    lines, line = [], ""
    for ch in text:
        if f.getlength(line + ch) > width and line:
            lines.append(line)
            line = ""
        line += ch
    return lines + [line]


def character_picture(number, fallback, size_pt=50):
    path = IMAGES / f"character/ca{number}.png"
    if path.exists():
        return Image.open(path).convert("RGBA")
    picture = Image.new("RGBA", (size_pt * PX, size_pt * PX), (0, 0, 0, 0))
    ImageDraw.Draw(picture).text((picture.width / 2, picture.height / 2), fallback, font=ImageFont.truetype(SANS_STANDIN, round(size_pt * PX * 0.8)), fill=(38, 35, 31, 255), anchor="mm")
    return picture


HIRAGANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや ゆ よらりるれろわ を ん"


def title_mockup():
    s = Screen()
    s.place("background.png", 160, 240)
    panel = load("link/linkBG.png")
    for i in range(3):
        icon = load(f"link/icon_{i + 2}.png")
        px = 0.67 * panel.width / PX + (i - 1) * (icon.height / PX + 0.2 * icon.width / PX)
        big = icon.resize((round(icon.width * 1.2), round(icon.height * 1.2)), Image.Resampling.LANCZOS)
        panel.alpha_composite(big, (round(px * PX - big.width / 2), round(panel.height / 2 - big.height / 2)))
    s.place(panel, 160, 470, scale=1.2, anchor=(0.5, 1))
    s.place("startBtn1.png", 50, 93)
    s.place("startBtn2.png", 50, 50)
    s.place("icon-setting.png", 70, 150)
    s.place("link/icon-sorvin.png", 40, 150, scale=0.9)
    for (x, y), value, colour in (((132, 101), 4200, (255, 0, 0)), ((132, 90), 6100, (0, 0, 255)), ((132, 60), 1500, (255, 0, 0)), ((132, 49), 2600, (0, 0, 255))):
        bar = Image.new("RGBA", (max(1, round(value * 0.0176 * PX)), round(7.2 * PX)), colour + (255,))
        s.place(bar, x, y, anchor=(0, 0.5))
    s.text("1900", 301, 106, 12, (0, 0, 0), anchor="rm")
    s.text("1100", 301, 65, 12, (0, 0, 0), anchor="rm")
    return s


def menu_mockup():
    s = Screen()
    s.place("back1.png", 160, 240)
    top_shown = 710 - (480 - 34)
    rng_marks = {3: (1, 1), 6: (2, 2), 12: (1, 3), 17: (3, 1), 21: (2, 1)}
    for r in range(10):
        for v in range(5):
            n = v + 1 + 5 * r
            if HIRAGANA[n - 1] == " ":
                continue
            x, y = 160 + 135 - 30 * r, 650 - 35 * v - top_shown
            s.place("square.png", x, y)
            s.place(character_picture(n, HIRAGANA[n - 1]), x, y, scale=0.5)
            if n in rng_marks:
                s.place("stamp/stamp%d_%d.png" % rng_marks[n], x, y)
    s.text("ひらがな", 10, 675 - top_shown, 15, (0, 0, 0), anchor="lm")
    s.place("back2.png", 160, 480, anchor=(0.5, 1))
    s.place("backBtn.png", 290, 464)
    return s


def practice_mockup(judged):
    s = Screen()
    frame = load("frame.png")
    fw, fh = frame.width / PX, frame.height / PX
    cx, cy = 160, 240
    s.place("back1.png", cx, cy)
    s.place("back2.png", cx, 480, anchor=(0.5, 1))
    s.place("backBtn.png", 290, 464)
    g = (480 - 42) - (cy + fh / 2)
    ym = cy + fh / 2 + g / 2
    s.text("残り", cx - fw / 2 + 22, ym, 13, (87, 87, 87))
    s.text("12" if not judged else "3", cx - fw / 2 + 22 + 25, ym, 20, (173, 146, 115))
    s.place("frame.png", cx, cy + 20)
    if judged:
        guide = IMAGES / "guide/guide_ca1.png"
        if guide.exists():
            s.place(Image.open(guide).convert("RGBA"), cx, cy + 20)
    ink = Image.new("RGBA", frame.size, (0, 0, 0, 0))
    ImageDraw.Draw(ink).text((ink.width / 2 + 6, ink.height / 2 + 4), "あ", font=ImageFont.truetype(SANS_STANDIN, round(190 * PX)), fill=(38, 35, 31, 235), anchor="mm")
    s.place(ink, cx, cy + 20)
    s.place(character_picture(1, "あ"), cx, ym + 10, scale=1.3 * 0.5)
    s.place("saikaiBtn.png", 40, 80)
    s.place("btn_left.png", 20, cy + 20)
    s.place("btn_right.png", 300, cy + 20)
    rw, rh = load("saikaiBtn.png").width / PX, load("saikaiBtn.png").height / PX
    strip_x, strip_y = 40 + rw / 2, 80 - rh / 2
    for slot, score in enumerate((85, 72, 58)):
        tx, ty = strip_x + 35 + 70 * slot, strip_y + 35
        s.place("frame.png", tx, ty, scale=72.5 / 260)
        s.place(ink, tx, ty, scale=72.5 / 260)
        grade = 1 if score >= 85 else 2 if score >= 65 else 3
        s.place(f"stamp/stamp{grade}_{slot + 1}.png", tx + 25, ty + 30)
        s.place(f"score/score{score // 10}-2.png", tx, ty + 30, scale=0.5)
        s.place(f"score/score{score % 10}-2.png", tx + 10, ty + 30, scale=0.5)
    if judged:
        for x, y in ((106, 330), (196, 214)):
            s.place("incollect.png", x, y)
        s.place("score/score8_5.png", 205, cy + 150)
        s.place("score/score5_6.png", 245, cy + 150)
        s.place("stamp/stamp1.png", cx + fw / 2, cy + 150, scale=0.3, turn=90)
        s.place("guideBtn.png", 300, cy + 20 - 2 * load("guideBtn.png").height / PX)
    else:
        s.place("stamp/stamp1.png", cx, cy + 20, turn=90)
        s.place("timeOver.png", 80, cy + 140)
        s.place("miss.png", cx, cy + 20 - fh / 2, anchor=(0.5, 1))
    return s


def dialog_mockup():
    s = Screen()
    s.shade((255, 255, 255, 128))
    for text, x, y, size in (("設定", 160, 435, 22), ("基本設定", 15, 380, 15), ("プレイヤー1のスコアのリセット", 15, 330, 13), ("プレイヤー2のスコアのリセット", 15, 280, 13), ("戻る", 15, 440, 16)):
        s.text(text, x, y, size, (255, 255, 255), anchor="mm" if x == 160 else "lm")
    s.shade((0, 0, 0, 160))
    k = 1.5
    window = load("util/modalwindow.png")
    ww, wh = window.width / PX, window.height / PX
    ox, oy = 160 - ww * k / 2, 240 - wh * k / 2
    s.place(window, 160, 240, scale=k)
    close = load("util/btn_modalclose.png")
    s.place(close, ox + (ww - 0.35 * close.width / PX) * k, oy + (wh - 0.35 * close.height / PX) * k, scale=k * k)
    yes = load("util/btn_yes_ja.png")
    bw = yes.width / PX
    for name, dx in (("util/btn_yes_ja.png", -1), ("util/btn_no_ja.png", 1)):
        s.place(name, ox + (ww / 2 + dx * 0.55 * bw * k) * k, oy + (wh / 4.5 * k) * k, scale=k * k)
    s.text("プレイヤー1の記録を消しますか？", 160, oy + 0.65 * wh * k, 15 * k * k / 1.5, (0, 0, 0), face=SANS_STANDIN, width=0.75 * ww * k)
    return s


def burst_frame(entries, at, seed):
    """Where a burst's particles are `at` seconds after it starts, by the rules of docs/particles.md."""
    g = np.random.default_rng(seed)
    r = lambda: g.uniform(-1, 1)
    vary = lambda key, default=0.0: entries.get(key, default) + entries.get(key + "Variance", 0.0) * r()
    count, duration = entries["particleCount"], entries["duration"]
    rate = entries.get("emissionRate", count / entries["life"])
    step, alive, emitted, t = 1 / 60, [], 0.0, 0.0
    while t < at:
        if t < duration:
            emitted += rate * step
            while emitted >= 1 and len(alive) < count:
                emitted -= 1
                life = max(0.05, vary("life", 1))
                angle, speed = np.radians(vary("angle", 90)), vary("speed")
                start, end = vary("startSize", 16), entries.get("endSize", -1)
                end = start if end == -1 else end + entries.get("endSizeVariance", 0) * r()
                sc = [c + v * r() for c, v in zip(entries.get("startColor", [1, 1, 1, 1]), entries.get("startColorVariance", [0] * 4))]
                ec = [c + v * r() for c, v in zip(entries.get("endColor", [1, 1, 1, 0]), entries.get("endColorVariance", [0] * 4))]
                alive.append({"p": np.array([entries.get("positionVarianceX", 0) * r(), entries.get("positionVarianceY", 0) * r()]),
                              "v": np.array([np.cos(angle), np.sin(angle)]) * speed, "life": life, "age": 0.0,
                              "radial": vary("radialAcceleration"), "tangential": vary("tangentialAcceleration"),
                              "size": (start, end), "colour": (sc, ec), "spin": (vary("startSpin"), vary("endSpin"))})
        for p in alive:
            d = p["p"] / max(np.linalg.norm(p["p"]), 1e-6)
            acc = np.array([entries.get("gravityX", 0), entries.get("gravityY", 0)]) + d * p["radial"] + np.array([-d[1], d[0]]) * p["tangential"]
            p["v"] = p["v"] + acc * step
            p["p"] = p["p"] + p["v"] * step
            p["age"] += step
        alive = [p for p in alive if p["age"] < p["life"]]
        t += step
    return alive


def bursts_mockup():
    """Each grade's burst half a second in, over the paper where the judgement starts it."""
    panels = []
    for grade in (1, 2, 3):
        s = practice_mockup(False)
        entries = particles.BURSTS[grade]
        texture = load(entries["texture"])
        for p in burst_frame(entries, 0.5, grade):
            k = p["age"] / p["life"]
            size = p["size"][0] + (p["size"][1] - p["size"][0]) * k
            colour = [a + (b - a) * k for a, b in zip(*p["colour"])]
            tinted = np.asarray(texture, np.float32) * np.array(colour[:3] + [max(0.0, min(1.0, colour[3]))], np.float32)
            picture = Image.fromarray(np.clip(tinted, 0, 255).astype(np.uint8), "RGBA")
            picture = picture.resize((max(1, round(size * PX)), max(1, round(size * PX))), Image.Resampling.LANCZOS)
            spin = p["spin"][0] + (p["spin"][1] - p["spin"][0]) * k
            s.place(picture, 160 + p["p"][0], 240 + p["p"][1], turn=spin)
        panels.append(s)
    return panels


def mockups():
    OUT.mkdir(parents=True, exist_ok=True)
    shots = [("title", title_mockup()), ("menu", menu_mockup()), ("practice-judging", practice_mockup(False)), ("practice-judged", practice_mockup(True)), ("dialog", dialog_mockup())]
    bursts = bursts_mockup()
    strip = Image.new("RGB", (3 * 330 + 10, 490), (250, 248, 244))
    for i, screen in enumerate(bursts):
        strip.paste(screen.image.convert("RGB").resize((320, 480), Image.Resampling.LANCZOS), (10 + i * 330, 5))
    save(strip, "mockup-bursts.png")
    for name, screen in shots:
        save(screen.image, f"mockup-{name}.png")
    row = Image.new("RGB", (len(shots) * (320 + 10) + 10, 490), (250, 248, 244))
    for i, (_, screen) in enumerate(shots):
        row.paste(screen.image.convert("RGB").resize((320, 480), Image.Resampling.LANCZOS), (10 + i * 330, 5))
    save(row, "mockups.png")


if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).parent))
    generate()
