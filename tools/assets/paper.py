"""Washi: the paper every screen is drawn on."""

import cairo
import numpy as np

from common import Canvas, blur, cairo_mask, rng, value_noise


def fibres(w, h, generator, count, length, width):
    """Long soft kozo fibres lying every which way."""

    def draw(ctx):
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for _ in range(count):
            x, y = generator.random() * w, generator.random() * h
            angle = generator.random() * np.pi * 2
            seg = length * (0.4 + generator.random())
            ctx.set_line_width(width * (0.5 + generator.random()))
            ctx.move_to(x, y)
            for _ in range(3):
                angle += (generator.random() - 0.5) * 1.2
                x += np.cos(angle) * seg / 3
                y += np.sin(angle) * seg / 3
                ctx.line_to(x, y)
            ctx.set_source_rgba(0, 0, 0, 0.25 + 0.5 * generator.random())
            ctx.stroke()

    return cairo_mask(w, h, draw)


def washi(w, h, seed, base, mottle=0.018, fibre_count=None, fibre_strength=0.55):
    """Opaque washi of w × h pixels in the colour `base`."""
    g = rng(seed)
    area = w * h
    cloud = value_noise(h, w, 90, g) * 0.6 + value_noise(h, w, 30, g) * 0.4
    grain = blur(g.random((h, w)).astype(np.float32), 0.7)
    light = fibres(w, h, g, fibre_count or area // 800, 40, 1.2)
    dark = fibres(w, h, g, (fibre_count or area // 800) // 3, 30, 0.9)
    shade = 1 + (cloud - 0.5) * 2 * mottle + (grain - 0.5) * 0.05
    canvas = Canvas(w, h)
    for c in range(3):
        channel = base[c] * shade
        channel = channel + (1 - channel) * blur(light, 0.5) * fibre_strength
        channel = channel * (1 - dark * 0.07)
        canvas.data[..., c] = np.clip(channel, 0, 1)
    canvas.data[..., 3] = 1
    return canvas
