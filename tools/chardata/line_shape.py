"""Shape checks on a resolved centre line: a guide line must be one clean path.

A turn-back is a place where the line reverses, the mark of a step where it
runs past a corner and comes back; a branch is a stub it runs out along and
back, the mark of a Y-shaped fork. A real hook (セ, こ, the flick of は) is a
sharp turn where the legs part, well under TURN_BACK_DEGREES. The strokes of
RETRACED_STROKES are the exception.
"""

import math

# Arc length, in box units, on either side of a point over which its turn is measured.
TURN_REACH = 12.0
TURN_BACK_DEGREES = 150.0
# A branch: on both sides of a tip, the line runs within BRANCH_DISTANCE of itself for BRANCH_LENGTH or
# more, out to the tip and back again.
BRANCH_DISTANCE = 3.0
BRANCH_LENGTH = 6.0


# (number, stroke): strokes that school writing takes out and back along themselves before they go on:
# the second stroke of え, ね, れ and わ and the first of ん down to their foot and up again, そ along its
# long bar to the right and back to where its lower curve leaves it, ゆ down its left side and back up,
# る and ろ down to their left corner and back up the same line.
RETRACED_STROKES = {(4, 2), (15, 1), (24, 2), (38, 1), (43, 1), (44, 2), (45, 1), (46, 2), (50, 1)}


def _resampled(line, step=1.0):
    points = [tuple(line[0])]
    for a, b in zip(line, line[1:]):
        steps = max(1, math.ceil(math.dist(a, b) / step))
        points += [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps) for k in range(1, steps + 1)]
    return points


def _angle(u, v):
    nu, nv = math.hypot(*u), math.hypot(*v)
    if nu == 0 or nv == 0:
        return 0.0
    cos = max(-1.0, min(1.0, (u[0] * v[0] + u[1] * v[1]) / (nu * nv)))
    return math.degrees(math.acos(cos))


def sharpest_turn(line):
    """(degrees, point) of the sharpest turn along the line."""
    points = _resampled(line)
    reach = round(TURN_REACH)
    best = (0.0, tuple(line[0]))
    for i in range(reach, len(points) - reach):
        before, here, after = points[i - reach], points[i], points[i + reach]
        angle = _angle((here[0] - before[0], here[1] - before[1]), (after[0] - here[0], after[1] - here[1]))
        if angle > best[0]:
            best = (angle, here)
    return best


def branch(line):
    """The tip of a stub the line runs out to and back from, or None."""
    points = _resampled(line)
    length = round(BRANCH_LENGTH)
    for tip in range(length, len(points) - length):
        if all(math.dist(points[tip - k], points[tip + k]) <= BRANCH_DISTANCE for k in range(1, length + 1)):
            return points[tip]
    return None


def faults(number, lines):
    """Messages for every stroke of a character whose line turns back or branches."""
    found = []
    for index, line in enumerate(lines):
        if (number, index + 1) in RETRACED_STROKES:
            continue
        angle, at = sharpest_turn(line)
        if angle > TURN_BACK_DEGREES:
            found.append(f"stroke {index + 1} turns back by {angle:.0f} degrees at ({at[0]:.0f}, {at[1]:.0f})")
        tip = branch(line)
        if tip:
            found.append(f"stroke {index + 1} runs out to ({tip[0]:.0f}, {tip[1]:.0f}) and back: a branch")
    return found
