"""Drawing helpers shared by the picture generators.

Pictures are built as premultiplied RGBA float arrays (rows top to bottom) and
saved as PNG. Every picture is authored at two pixels per design point, so a
helper that takes a size in points doubles it. Randomness always comes from a
seeded generator so that a rerun writes the same files.
"""

from pathlib import Path

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
IMAGES = ASSETS / "images"
PX = 2  # pixels per design point

NOTO = Path("/usr/share/fonts/opentype/noto")
SERIF_SEMIBOLD = NOTO / "NotoSerifCJK-SemiBold.ttc"
SERIF_BOLD = NOTO / "NotoSerifCJK-Bold.ttc"
SERIF_BLACK = NOTO / "NotoSerifCJK-Black.ttc"
SANS_BOLD = NOTO / "NotoSansCJK-Bold.ttc"
JP_FACE = 0  # index of the Japanese face in the Noto CJK collections


def rgb(hex_colour):
    hex_colour = hex_colour.lstrip("#")
    return tuple(int(hex_colour[i : i + 2], 16) / 255 for i in (0, 2, 4))


# The notebook palette: paper, ink, the teacher's red and a few dyes.
WASHI = rgb("#ede3cc")
WASHI_DEEP = rgb("#e8dcc2")
SHEET = rgb("#fbf8f0")
INK = rgb("#26231f")
INK_SOFT = rgb("#57524a")
SHU = rgb("#c7372f")  # vermilion of seals and stamps
AKA = rgb("#d23a36")  # the red pen
AI = rgb("#2f4b6e")  # indigo
AI_LIGHT = rgb("#5b7596")
MATCHA = rgb("#7d8f4e")
SAKURA = rgb("#eaa6b6")
KOHAKU = rgb("#c99a4b")  # amber
KINARI = rgb("#fffaf0")


def rng(seed):
    return np.random.default_rng(seed)


class Canvas:
    """A picture in premultiplied RGBA floats, composited front to back."""

    def __init__(self, width_px, height_px):
        self.w, self.h = width_px, height_px
        self.data = np.zeros((height_px, width_px, 4), np.float32)

    @classmethod
    def points(cls, width_pt, height_pt):
        return cls(round(width_pt * PX), round(height_pt * PX))

    def over(self, layer):
        """Composites a premultiplied layer of the same size over the picture."""
        self.data = layer + self.data * (1 - layer[..., 3:4])
        return self

    def fill(self, mask, colour, opacity=1.0):
        """Paints `colour` through a coverage mask (0..1, same size)."""
        a = np.clip(mask, 0, 1).astype(np.float32) * opacity
        layer = np.empty_like(self.data)
        for c in range(3):
            layer[..., c] = colour[c] * a
        layer[..., 3] = a
        return self.over(layer)

    def paste(self, other, x, y):
        """Composites another canvas with its top-left corner at (x, y) pixels."""
        layer = np.zeros_like(self.data)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + other.w), min(self.h, y + other.h)
        if x1 > x0 and y1 > y0:
            layer[y0:y1, x0:x1] = other.data[y0 - y : y1 - y, x0 - x : x1 - x]
        return self.over(layer)

    def paste_centred(self, other, cx, cy):
        return self.paste(other, round(cx - other.w / 2), round(cy - other.h / 2))

    def alpha(self):
        return self.data[..., 3]

    def multiply_alpha(self, factor):
        self.data *= np.clip(factor, 0, 1)[..., None].astype(np.float32)
        return self

    def quarter_turn_left(self):
        self.data = np.ascontiguousarray(np.rot90(self.data, 1))
        self.h, self.w = self.data.shape[:2]
        return self

    def to_image(self):
        a = self.data[..., 3:4]
        straight = np.where(a > 1e-6, self.data[..., :3] / np.maximum(a, 1e-6), 0)
        out = np.concatenate([straight, a], axis=2)
        return Image.fromarray(np.round(np.clip(out, 0, 1) * 255).astype(np.uint8), "RGBA")

    def save(self, relative, colours=None, root=IMAGES):
        """Writes the picture under assets/images; `colours` quantises big opaque pictures."""
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        image = self.to_image()
        if colours:
            image = image.convert("RGB").quantize(colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        image.save(path, optimize=True)
        return path


def cairo_mask(width_px, height_px, draw):
    """Coverage of whatever `draw(ctx)` fills or strokes, as floats 0..1."""
    surface = cairo.ImageSurface(cairo.FORMAT_A8, width_px, height_px)
    ctx = cairo.Context(surface)
    ctx.set_source_rgba(0, 0, 0, 1)
    draw(ctx)
    surface.flush()
    stride = surface.get_stride()
    raw = np.frombuffer(surface.get_data(), np.uint8).reshape(height_px, stride)[:, :width_px]
    return raw.astype(np.float32) / 255


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -np.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, np.pi / 2)
    ctx.arc(x + r, y + h - r, r, np.pi / 2, np.pi)
    ctx.arc(x + r, y + r, r, np.pi, 3 * np.pi / 2)
    ctx.close_path()


_fonts = {}


def font(path, size_px):
    key = (str(path), size_px)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(str(path), size_px, index=JP_FACE)
    return _fonts[key]


def text_mask(width_px, height_px, text, cx, cy, size_px, face=SERIF_BOLD, vertical=False, spacing=1.0):
    """Coverage of `text` centred on (cx, cy); vertical text runs top to bottom."""
    image = Image.new("L", (width_px * 4, height_px * 4), 0)
    draw = ImageDraw.Draw(image)
    f = font(face, round(size_px * 4))
    if vertical:
        step = size_px * 4 * spacing
        top = cy * 4 - step * (len(text) - 1) / 2
        for i, ch in enumerate(text):
            draw.text((cx * 4, top + i * step), ch, font=f, fill=255, anchor="mm")
    else:
        draw.text((cx * 4, cy * 4), text, font=f, fill=255, anchor="mm")
    image = image.resize((width_px, height_px), Image.Resampling.LANCZOS)
    return np.asarray(image, np.float32) / 255


def text_width(text, size_px, face=SERIF_BOLD):
    return font(face, size_px).getlength(text)


def blur(mask, sigma):
    return ndimage.gaussian_filter(mask, sigma)


def shadow(mask, dx, dy, sigma, strength):
    """A soft drop shadow of a coverage mask."""
    shifted = ndimage.shift(mask, (dy, dx), order=1, mode="constant")
    return blur(shifted, sigma) * strength


def value_noise(h, w, scale, generator):
    """Smooth noise in 0..1 with features about `scale` pixels wide."""
    gh, gw = max(2, int(h / scale) + 2), max(2, int(w / scale) + 2)
    grid = generator.random((gh, gw)).astype(np.float32)
    zoom = ndimage.zoom(grid, (h / (gh - 1) + 0.01, w / (gw - 1) + 0.01), order=3)
    return np.clip(zoom[:h, :w], 0, 1)


# Brush strokes -----------------------------------------------------------


def _catmull_rom(points, per_segment=24):
    p = np.asarray(points, np.float64)
    if len(p) < 3:
        t = np.linspace(0, 1, per_segment)[:, None]
        return p[0] + (p[-1] - p[0]) * t
    p = np.vstack([p[0] * 2 - p[1], p, p[-1] * 2 - p[-2]])
    out = []
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        t = np.linspace(0, 1, per_segment, endpoint=False)[:, None]
        out.append(
            0.5
            * (
                2 * p1
                + (-p0 + p2) * t
                + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t**2
                + (-p0 + 3 * p1 - 3 * p2 + p3) * t**3
            )
        )
    out.append(p[-2][None, :])
    return np.vstack(out)


def resample(points, spacing=0.5):
    """A smooth path through `points`, sampled every `spacing` pixels."""
    path = _catmull_rom(points)
    seg = np.linalg.norm(np.diff(path, axis=0), axis=1)
    length = np.concatenate([[0], np.cumsum(seg)])
    total = length[-1]
    if total <= 0:
        return path[:1], 0.0
    s = np.arange(0, total + spacing / 2, spacing)
    xs = np.interp(s, length, path[:, 0])
    ys = np.interp(s, length, path[:, 1])
    return np.stack([xs, ys], 1), total


def brush_profile(t, width, start=0.9, belly=1.0, end=0.35, ease=0.15):
    """Width along a stroke: pressed in at the start, full in the belly, lifted at the end."""
    rise = np.clip(t / ease, 0, 1)
    fall = np.clip((1 - t) / ease, 0, 1)
    w = start + (belly - start) * rise
    w = end + (w - end) * np.sqrt(fall)
    return width * w


def stamp_discs(mask, centres, radii):
    """Stamps anti-aliased discs into a coverage mask (max blend)."""
    h, w = mask.shape
    for (x, y), r in zip(centres, radii):
        if r <= 0:
            continue
        x0, x1 = int(max(0, np.floor(x - r - 1))), int(min(w, np.ceil(x + r + 2)))
        y0, y1 = int(max(0, np.floor(y - r - 1))), int(min(h, np.ceil(y + r + 2)))
        if x1 <= x0 or y1 <= y0:
            continue
        yy, xx = np.mgrid[y0:y1, x0:x1]
        d = np.sqrt((xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2)
        a = np.clip(r - d + 0.5, 0, 1)
        np.maximum(mask[y0:y1, x0:x1], a, out=mask[y0:y1, x0:x1])
    return mask


def brush(mask, points, width, upto=1.0, dry=0.0, seed=0, **profile):
    """One brush stroke through `points` (pixels), drawn up to the fraction `upto` of its length.

    With `dry` above 0 the tail breaks into bristle streaks, as a brush running
    out of ink does; the larger, the earlier.
    """
    path, total = resample(points)
    if total <= 0:
        return mask
    t = np.linspace(0, 1, len(path))
    radii = brush_profile(t, width / 2, **profile)
    keep = t <= upto + 1e-9
    stroke = np.zeros_like(mask)
    wet = keep & (t <= 1 - 0.5 * dry) if dry > 0 else keep
    stamp_discs(stroke, path[wet], radii[wet])
    if dry > 0:
        g = rng(seed)
        tangent = np.gradient(path, axis=0)
        tangent /= np.maximum(np.linalg.norm(tangent, axis=1, keepdims=True), 1e-9)
        normal = np.stack([-tangent[:, 1], tangent[:, 0]], 1)
        bristles = max(8, int(width))
        for offset in np.linspace(-0.85, 0.85, bristles):
            ends = 1 - 0.5 * dry + 0.5 * dry * g.random() ** 0.7
            start = 1 - 0.5 * dry - 0.05
            sel = keep & (t >= start) & (t <= ends)
            centres = path[sel] + normal[sel] * (offset * radii[sel])[:, None]
            stamp_discs(stroke, centres, radii[sel] * (2.4 / bristles + 0.06) * (0.7 + 0.6 * g.random()))
    np.maximum(mask, stroke, out=mask)
    return mask


def ink_texture(mask, seed, strength=0.12):
    """Uneven ink: slightly thinner in places, as real ink on paper."""
    g = rng(seed)
    n = value_noise(mask.shape[0], mask.shape[1], 6, g)
    return mask * (1 - strength * n)


def stamp_texture(mask, seed, holes=0.25):
    """A rubber stamp's print: speckles where the ink did not take."""
    g = rng(seed)
    coarse = value_noise(mask.shape[0], mask.shape[1], 10, g)
    fine = blur(g.random(mask.shape).astype(np.float32), 0.8)
    missing = np.clip((fine - 0.62) * 6, 0, 1) * holes + np.clip((coarse - 0.7) * 3, 0, 1) * holes
    return mask * np.clip(1 - missing, 0, 1) * 0.92
