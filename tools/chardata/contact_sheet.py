"""A review sheet of every character: the model picture with its centre lines,
starts (green), ends (red) and extra check points (blue rings) drawn over it.
Laid out ten numbers a row, so each group of fifty takes five rows; empty
numbers stay blank."""

import cairo
import numpy as np

import render

CELL = 220
SCALE = 200 / 480  # the 480-unit box fills 200 pixels of a cell
MARGIN = 10
LABEL = 18


def _to_cell(origin):
    return lambda p: (origin[0] + MARGIN + p[0] * SCALE, origin[1] + LABEL + p[1] * SCALE)


def _glyph_surface(mask):
    small = render._reduce(mask, 200, (0, 0, render.MASK_PX, render.MASK_PX))
    alpha = np.round(small * 120).astype(np.uint8)  # a grey model, so the marks stand out
    data = np.zeros((200, 200, 4), dtype=np.uint8)
    data[..., 3] = alpha
    surface = cairo.ImageSurface.create_for_data(bytearray(data.tobytes()), cairo.FORMAT_ARGB32, 200, 200)
    return surface


def _dot(context, point, colour, radius, ring=False):
    context.new_path()
    context.arc(point[0], point[1], radius, 0, 6.2832)
    context.set_source_rgb(*colour)
    if ring:
        context.set_line_width(2)
        context.stroke()
    else:
        context.fill()


def sheet(characters, path):
    """characters: number -> (source, mask, centre lines)."""
    columns, rows = 10, 15
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, columns * CELL, rows * CELL)
    context = cairo.Context(surface)
    context.set_source_rgb(1, 1, 1)
    context.paint()
    for number, (source, mask, lines) in sorted(characters.items()):
        slot = number - 1
        origin = ((slot % columns) * CELL, (slot // columns) * CELL)
        context.set_source_rgb(0.8, 0.8, 0.8)
        context.rectangle(origin[0] + MARGIN, origin[1] + LABEL, 200, 200)
        context.set_line_width(1)
        context.stroke()
        context.set_source_surface(_glyph_surface(mask), origin[0] + MARGIN, origin[1] + LABEL)
        context.paint()
        to_cell = _to_cell(origin)
        render.draw_strokes(context, lines, to_cell, line_width=2, arrow=8, radius=7,
                            bounds=(origin[0], origin[1] + LABEL, origin[0] + CELL, origin[1] + CELL))
        for stroke in source.strokes:
            _dot(context, to_cell(stroke[0]), (0.0, 0.65, 0.0), 3.5)
            _dot(context, to_cell(stroke[-1]), (0.9, 0.0, 0.0), 3.5)
        for point in source.checks:
            _dot(context, to_cell(point), (0.0, 0.2, 1.0), 6, ring=True)
        context.set_source_rgb(0, 0, 0)
        context.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        context.set_font_size(13)
        context.move_to(origin[0] + MARGIN, origin[1] + 14)
        context.show_text(f"{number}  {len(source.strokes)}/{len(source.checks)}")
    surface.write_to_png(str(path))
