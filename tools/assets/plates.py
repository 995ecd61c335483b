"""The card every button and panel is made of: washi cut to shape, edged by hand with the brush."""

import numpy as np

from common import INK, PX, SHEET, Canvas, brush, cairo_mask, rounded_rect, shadow
from paper import washi


def rounded_rect_points(x, y, w, h, r, per_corner=8):
    """Points around a rounded rectangle, clockwise from the top-left corner's end."""
    pts = []
    corners = [(x + w - r, y + r, -np.pi / 2), (x + w - r, y + h - r, 0), (x + r, y + h - r, np.pi / 2), (x + r, y + r, np.pi)]
    for cx, cy, a0 in corners:
        for a in np.linspace(a0, a0 + np.pi / 2, per_corner):
            pts.append((cx + np.cos(a) * r, cy + np.sin(a) * r))
    pts.append(pts[0])
    pts.append(pts[1])
    return pts


def plate(w_pt, h_pt, seed, fill=SHEET, edge=INK, radius_pt=6, edge_px=2.6, margin_pt=2, round_shape=False):
    """A card of w × h points (shadow margin included) with a hand-brushed edge."""
    c = Canvas.points(w_pt, h_pt)
    m = margin_pt * PX
    x, y, w, h = m, m, c.w - 2 * m, c.h - 2 * m - 1
    r = min(radius_pt * PX, w / 2, h / 2)
    if round_shape:
        shape = cairo_mask(c.w, c.h, lambda ctx: (ctx.arc(c.w / 2, c.h / 2 - 0.5, min(w, h) / 2, 0, 2 * np.pi), ctx.fill()))
    else:
        shape = cairo_mask(c.w, c.h, lambda ctx: (rounded_rect(ctx, x, y, w, h, r), ctx.fill()))
    c.fill(shadow(shape, 0.6 * PX, 1.0 * PX, 1.2 * PX, 0.35), INK)
    light_fill = 0.3 * fill[0] + 0.55 * fill[1] + 0.15 * fill[2] > 0.6
    paper = washi(c.w, c.h, seed, fill, mottle=0.03, fibre_count=max(8, c.w * c.h // 1500), fibre_strength=0.35 if light_fill else 0.08)
    paper.multiply_alpha(shape)
    c.over(paper.data)
    if edge is not None:
        line = np.zeros((c.h, c.w), np.float32)
        inset = edge_px / 2
        if round_shape:
            rr = min(w, h) / 2 - inset
            a = np.linspace(-np.pi / 2, 1.55 * np.pi, 40)
            pts = [(c.w / 2 + np.cos(t) * rr, c.h / 2 - 0.5 + np.sin(t) * rr) for t in a]
        else:
            pts = rounded_rect_points(x + inset, y + inset, w - 2 * inset, h - 2 * inset, max(1, r - inset))
        brush(line, pts, edge_px, start=1.1, belly=1.0, end=0.8, ease=0.05)
        c.fill(line * shape, edge, 0.9)
    return c, shape
