"""Bursts that follow a judgement, one per grade, and the pictures their particles are made of.

The descriptions use the keys of docs/particles.md. A particle's picture is
tinted by its colour, so the textures are drawn light and the colours chosen in
the descriptions.
"""

from xml.sax.saxutils import escape

import numpy as np

from common import ASSETS, Canvas, blur, cairo_mask

TEXTURE_PX = 64

BURSTS = {
    # Grade 1: cherry petals thrown up all round, drifting and turning as they fall.
    1: {
        "texture": "particle/sakura.png",
        "particleCount": 90,
        "duration": 0.35,
        "emissionRate": 260,
        "life": 2.0,
        "lifeVariance": 0.5,
        "angle": 90,
        "angleVariance": 180,
        "speed": 105,
        "speedVariance": 35,
        "gravityY": -45,
        "tangentialAcceleration": 0,
        "tangentialAccelerationVariance": 25,
        "startSize": 15,
        "startSizeVariance": 5,
        "endSize": 11,
        "endSizeVariance": 4,
        "startColor": [1, 0.86, 0.9, 1],
        "startColorVariance": [0, 0.1, 0.08, 0],
        "endColor": [1, 0.93, 0.95, 0],
        "startSpin": 0,
        "startSpinVariance": 180,
        "endSpin": 360,
        "endSpinVariance": 360,
        "positionVarianceX": 30,
        "positionVarianceY": 20,
        "blending": "alpha",
    },
    # Grade 2: a handful of paper confetti from vermilion to gold, fanned upward.
    2: {
        "texture": "particle/confetti.png",
        "particleCount": 45,
        "duration": 0.25,
        "emissionRate": 180,
        "life": 1.6,
        "lifeVariance": 0.4,
        "angle": 90,
        "angleVariance": 55,
        "speed": 150,
        "speedVariance": 40,
        "gravityY": -220,
        "startSize": 11,
        "startSizeVariance": 3,
        "endSize": 10,
        "startColor": [0.95, 0.6, 0.3, 1],
        "startColorVariance": [0.05, 0.3, 0.25, 0],
        "endColor": [0.95, 0.6, 0.3, 0],
        "endColorVariance": [0.05, 0.3, 0.25, 0],
        "startSpin": 0,
        "startSpinVariance": 180,
        "endSpin": 0,
        "endSpinVariance": 540,
        "positionVarianceX": 40,
        "positionVarianceY": 10,
        "blending": "alpha",
    },
    # Grade 3: a small shower of warm, bright lights rising and floating down: a cheerful "keep going",
    # lighter and smaller than the bursts of grades 1 and 2.
    3: {
        "texture": "particle/dot.png",
        "particleCount": 26,
        "duration": 0.3,
        "emissionRate": 90,
        "life": 1.4,
        "lifeVariance": 0.3,
        "angle": 90,
        "angleVariance": 50,
        "speed": 80,
        "speedVariance": 20,
        "gravityY": -60,
        "startSize": 10,
        "startSizeVariance": 3,
        "endSize": 7,
        "startColor": [1, 0.82, 0.3, 1],
        "startColorVariance": [0, 0.1, 0.15, 0],
        "endColor": [1, 0.95, 0.7, 0],
        "positionVarianceX": 40,
        "positionVarianceY": 20,
        "blending": "alpha",
    },
}


INTEGER_KEYS = {"particleCount"}


def value_xml(key, value):
    if isinstance(value, str):
        return f"<string>{escape(value)}</string>"
    if isinstance(value, list):
        return "<array>" + "".join(f"<real>{v:g}</real>" for v in value) + "</array>"
    if key in INTEGER_KEYS:
        return f"<integer>{value}</integer>"
    return f"<real>{value:g}</real>"


def description(entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    lines += [f"  <key>{key}</key>{value_xml(key, value)}" for key, value in entries.items()]
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def petal():
    """One cherry petal, notched at its tip, pale pink shading to white at its base."""
    s = TEXTURE_PX
    c = Canvas(s, s)

    def shape(ctx):
        ctx.move_to(s * 0.5, s * 0.94)
        ctx.curve_to(s * 0.05, s * 0.62, s * 0.1, s * 0.12, s * 0.4, s * 0.08)
        ctx.line_to(s * 0.5, s * 0.2)
        ctx.line_to(s * 0.6, s * 0.08)
        ctx.curve_to(s * 0.9, s * 0.12, s * 0.95, s * 0.62, s * 0.5, s * 0.94)
        ctx.close_path()
        ctx.fill()

    mask = cairo_mask(s, s, shape)
    yy = np.linspace(0, 1, s)[:, None] * np.ones((1, s))
    c.fill(mask, (1.0, 1.0, 1.0))
    c.fill(mask * np.clip(1.1 - yy, 0, 1) * 0.55, (0.93, 0.55, 0.66))
    vein = cairo_mask(s, s, lambda ctx: (ctx.set_line_width(1.2), ctx.move_to(s * 0.5, s * 0.85), ctx.line_to(s * 0.5, s * 0.35), ctx.stroke()))
    c.fill(vein * mask * 0.25, (0.85, 0.4, 0.5))
    c.save("particle/sakura.png")


def confetti():
    """A small square of paper, slightly curled; tinted by the description's colours."""
    s = TEXTURE_PX
    c = Canvas(s, s)
    mask = cairo_mask(s, s, lambda ctx: (ctx.move_to(s * 0.18, s * 0.22), ctx.curve_to(s * 0.45, s * 0.16, s * 0.6, s * 0.2, s * 0.84, s * 0.16), ctx.line_to(s * 0.8, s * 0.8), ctx.curve_to(s * 0.55, s * 0.86, s * 0.4, s * 0.8, s * 0.2, s * 0.84), ctx.close_path(), ctx.fill()))
    shade = 0.82 + 0.18 * np.linspace(0, 1, s)[None, :] * np.ones((s, 1))
    c.fill(mask, (1, 1, 1))
    c.data[..., :3] *= shade[..., None]
    c.save("particle/confetti.png")


def dot():
    """A round light with a solid bright core and a soft rim, so it reads as a spark, not a smudge."""
    s = TEXTURE_PX
    c = Canvas(s, s)
    yy, xx = np.mgrid[0:s, 0:s]
    d = np.hypot(xx + 0.5 - s / 2, yy + 0.5 - s / 2) / (s / 2)
    core = np.clip((0.55 - d) / 0.08, 0, 1)
    glow = np.clip(1 - d, 0, 1) ** 2 * 0.6
    c.fill(blur(np.maximum(core, glow), 0.8), (1, 1, 1))
    c.save("particle/dot.png")


def generate():
    petal()
    confetti()
    dot()
    folder = ASSETS / "data"
    folder.mkdir(parents=True, exist_ok=True)
    for grade, entries in BURSTS.items():
        (folder / f"particle_texture{grade}.plist").write_text(description(entries), encoding="utf-8")


if __name__ == "__main__":
    generate()
