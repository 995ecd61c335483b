"""Pictures of one character from its glyph mask and centre lines.

Every character, kana or kanji, goes through the same functions here, so
the whole set shares one ink colour, one placement and one guide style.

Placement on the paper: the model and the guide are MODEL_PX pixels square
at content scale 2 and stand centred on the paper centre, which is where the
canvas puts the grid point (240.8, 240.8); at 0.49 design points per unit a
unit is 0.98 pixels. A grid point (u, v) therefore sits at pixel
(MODEL_CENTRE + (u - 240.8) * 0.98, MODEL_CENTRE + (v - 240.8) * 0.98).
"""

import math

import cairo
import numpy as np
from PIL import Image

import numbering

INK = (30, 26, 24)  # dark, warm black of brush ink
MASK_PX = 1920  # glyph masks are rendered at four pixels per unit and reduced
MASK_SCALE = MASK_PX / 480

MODEL_PX = 472
MODEL_CENTRE = MODEL_PX / 2
PIXELS_PER_UNIT = 0.98
GRID_CENTRE = 240.8


# One colour per stroke, cycling; neighbours in writing order differ clearly in hue.
STROKE_COLOURS = [
    (0.85, 0.16, 0.16), (0.12, 0.42, 0.85), (0.10, 0.60, 0.25), (0.90, 0.52, 0.05),
    (0.55, 0.20, 0.75), (0.05, 0.60, 0.65), (0.80, 0.20, 0.55), (0.45, 0.45, 0.10),
]


def model_pixel(point):
    u, v = point
    return (MODEL_CENTRE + (u - GRID_CENTRE) * PIXELS_PER_UNIT, MODEL_CENTRE + (v - GRID_CENTRE) * PIXELS_PER_UNIT)


def _reduce(mask, size, box):
    """Area-averages the part `box` (mask pixels) of a mask into size x size pixels."""
    pad = 16  # paper around the box, for boxes reaching just past its edges
    padded = np.zeros((MASK_PX + 2 * pad, MASK_PX + 2 * pad), dtype=np.float32)
    padded[pad:pad + MASK_PX, pad:pad + MASK_PX] = mask
    shifted = tuple(v + pad for v in box)
    image = Image.fromarray(padded, mode="F").resize((size, size), Image.Resampling.BOX, box=shifted)
    return np.clip(np.asarray(image, dtype=np.float32), 0.0, 1.0)


def _ink_image(coverage):
    rgba = np.zeros(coverage.shape + (4,), dtype=np.uint8)
    rgba[..., :3] = INK
    rgba[..., 3] = np.round(coverage * 255).astype(np.uint8)
    return Image.fromarray(rgba, mode="RGBA")


def model_box():
    """The part of the 480-unit box the model picture covers, in mask pixels."""
    half = MODEL_CENTRE / PIXELS_PER_UNIT
    return tuple(v * MASK_SCALE for v in (GRID_CENTRE - half, GRID_CENTRE - half, GRID_CENTRE + half,
                                          GRID_CENTRE + half))


def model_picture(mask):
    """"character/ca%d_l.png": the model laid on the paper."""
    return _ink_image(_reduce(mask, MODEL_PX, model_box()))


def _arrowhead(context, tip, direction, size):
    dx, dy = direction
    length = math.hypot(dx, dy) or 1.0
    dx, dy = dx / length, dy / length
    back = (tip[0] - dx * size, tip[1] - dy * size)
    context.move_to(*tip)
    context.line_to(back[0] - dy * size * 0.55, back[1] + dx * size * 0.55)
    context.line_to(back[0] + dy * size * 0.55, back[1] - dx * size * 0.55)
    context.close_path()
    context.fill()


def _direction_near(points, from_end, reach):
    """Direction of the line over its last (or first) `reach` pixels."""
    ordered = points[::-1] if from_end else points
    anchor = ordered[0]
    for p in ordered[1:]:
        if math.dist(p, anchor) >= reach:
            return (anchor[0] - p[0], anchor[1] - p[1]) if from_end else (p[0] - anchor[0], p[1] - anchor[1])
    p = ordered[-1]
    return (anchor[0] - p[0], anchor[1] - p[1]) if from_end else (p[0] - anchor[0], p[1] - anchor[1])


def _label(context, text, centre, colour, radius):
    context.new_path()
    context.arc(centre[0], centre[1], radius, 0, 2 * math.pi)
    context.set_source_rgb(1, 1, 1)
    context.fill_preserve()
    context.set_source_rgb(*colour)
    context.set_line_width(2)
    context.stroke()
    context.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    context.set_font_size(radius * (1.25 if len(text) == 1 else 1.0))
    extents = context.text_extents(text)
    context.move_to(centre[0] - extents.x_bearing - extents.width / 2,
                    centre[1] - extents.y_bearing - extents.height / 2)
    context.show_text(text)


def _surface_image(surface):
    surface.flush()
    width, height = surface.get_width(), surface.get_height()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(height, surface.get_stride() // 4, 4)
    bgra = data[:, :width].astype(np.float32)
    alpha = bgra[..., 3:4]
    rgb = np.where(alpha > 0, bgra[..., :3] * 255 / np.maximum(alpha, 1), 0)  # cairo stores premultiplied
    rgba = np.concatenate([rgb[..., ::-1], alpha], axis=-1)
    return Image.fromarray(np.round(rgba).astype(np.uint8), mode="RGBA")


def draw_strokes(context, lines, to_pixel, line_width, arrow, radius, bounds):
    """Each stroke along its centre line in its own colour, with an arrowhead at its end and its
    number in a disc beside its start, kept inside bounds (x0, y0, x1, y1). Returns the disc
    centres in pixels."""
    pixel_lines = [[to_pixel(p) for p in line] for line in lines]
    for index, points in enumerate(pixel_lines):
        colour = STROKE_COLOURS[index % len(STROKE_COLOURS)]
        direction = _direction_near(points, True, arrow)
        context.set_source_rgba(*colour, 0.9)
        context.set_line_width(line_width)
        context.set_line_cap(cairo.LINE_CAP_ROUND)
        context.set_line_join(cairo.LINE_JOIN_ROUND)
        # The line stops short of the tip so the arrowhead keeps its point.
        length = math.hypot(*direction) or 1.0
        shortened = points[:-1] + [(points[-1][0] - direction[0] / length * arrow * 0.6,
                                    points[-1][1] - direction[1] / length * arrow * 0.6)]
        context.move_to(*shortened[0])
        for p in shortened[1:]:
            context.line_to(*p)
        context.stroke()
        _arrowhead(context, points[-1], direction, arrow)
    centres = numbering.place_discs(pixel_lines, radius, line_width, bounds)
    for index, (points, centre) in enumerate(zip(pixel_lines, centres)):
        colour = STROKE_COLOURS[index % len(STROKE_COLOURS)]
        if numbering.needs_leader(centre, points[0], radius):
            _leader(context, centre, points[0], colour, radius)
        _label(context, str(index + 1), centre, colour, radius)
    return centres


def _leader(context, centre, start, colour, radius):
    """A thin line from the disc's edge to just short of the stroke's start."""
    dx, dy = start[0] - centre[0], start[1] - centre[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    context.new_path()
    context.move_to(centre[0] + ux * radius, centre[1] + uy * radius)
    context.line_to(start[0] - ux * 2, start[1] - uy * 2)
    context.set_source_rgb(*colour)
    context.set_line_width(max(1.0, radius / 8))
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    context.stroke()


GUIDE_DISC_RADIUS = 12  # pixels of the guide picture


def grid_point(pixel):
    """The grid point a pixel of the model or guide picture shows."""
    x, y = pixel
    return (GRID_CENTRE + (x - MODEL_CENTRE) / PIXELS_PER_UNIT, GRID_CENTRE + (y - MODEL_CENTRE) / PIXELS_PER_UNIT)


def guide_picture(lines):
    """"guide/guide_ca%d.png": the stroke order over the paper, placed like the model; and the
    centres of its number discs in grid units."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, MODEL_PX, MODEL_PX)
    context = cairo.Context(surface)
    centres = draw_strokes(context, lines, model_pixel, line_width=7, arrow=18, radius=GUIDE_DISC_RADIUS,
                           bounds=(0, 0, MODEL_PX, MODEL_PX))
    return _surface_image(surface), [grid_point(c) for c in centres]
