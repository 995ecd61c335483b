"""Where each stroke's number disc stands on a guide.

A child reads the number first and then looks for where the stroke begins, so
the disc stands as close to its stroke's start as it can while covering no
other disc, no other stroke's line and, where it can, no part of its own line
past the start. Discs are placed in writing order; each takes the nearest
free spot on rings around its start, preferring the side the stroke comes
from. A disc that had to stand away gets a leader line to the start.
"""

import math

import numpy as np

DIRECTIONS = 24
# Distances from the start tried, in disc radii: touching the start first, then further out.
RINGS = (1.15, 1.5, 1.9, 2.4, 3.0, 3.7, 4.5)
LEADER_FROM = 1.7  # radii from the start beyond which a leader line joins disc and start
GAP = 4.0  # pixels of paper kept between two discs, so that each reads on its own


def _clearance(point, points, owners, arcs, skip_index, skip_near_start):
    """Distance from point to the nearest line point, not counting the first skip_near_start
    pixels of line skip_index."""
    counted = (owners != skip_index) | (arcs >= skip_near_start)
    if not counted.any():
        return math.inf
    return float(np.sqrt(((points[counted] - point) ** 2).sum(axis=1)).min())


def _dense(line, step=1.0):
    points = [line[0]]
    for a, b in zip(line, line[1:]):
        steps = max(1, math.ceil(math.dist(a, b) / step))
        points += [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps) for k in range(1, steps + 1)]
    return points


def place_discs(lines, radius, line_width, bounds):
    """Disc centres, one per stroke, for lines given in pixels; bounds (x0, y0, x1, y1) keep
    every disc whole."""
    dense = [_dense(line) for line in lines]
    points = np.array([p for line in dense for p in line])
    owners = np.array([i for i, line in enumerate(dense) for _ in line])
    arcs = np.array([float(k) for line in dense for k in range(len(line))])
    x0, y0, x1, y1 = bounds
    clear_of_line = radius + line_width / 2 + 1
    placed = []
    for index, line in enumerate(dense):
        start = line[0]
        ahead = next((p for p in line if math.dist(p, start) >= radius), line[-1])
        back = math.atan2(start[1] - ahead[1], start[0] - ahead[0])
        best = None
        for ring in RINGS:
            distance = ring * radius
            for step in range(DIRECTIONS):
                angle = back + math.pi * 2 * step / DIRECTIONS
                centre = (start[0] + distance * math.cos(angle), start[1] + distance * math.sin(angle))
                if not (x0 + radius + 1 <= centre[0] <= x1 - radius - 1 and y0 + radius + 1 <= centre[1] <= y1 - radius - 1):
                    continue
                if any(math.dist(centre, other) < 2 * radius + GAP for other in placed):
                    continue
                covered = clear_of_line - _clearance(centre, points, owners, arcs, index, distance + radius)
                turn = abs(math.remainder(angle - back, 2 * math.pi))
                cost = ring + turn * 0.6 + max(0.0, covered) * 2.0
                if best is None or cost < best[0]:
                    best = (cost, centre)
        if best is None:
            raise ValueError(f"no room for the number of stroke {index + 1}")
        placed.append(best[1])
    return placed


def needs_leader(centre, start, radius):
    return math.dist(centre, start) > LEADER_FROM * radius
