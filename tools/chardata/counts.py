"""The fixed shape of the character set: stroke and check point counts per
number, and the three rows whose points are given exactly."""

# (strokes, extra check points) for numbers 1..150, five numbers a row; None = empty.
_ROWS = """
3/2 2/2 2/1 2/4 3/3
3/2 4/1 1/1 3/1 2/1
3/2 1/1 2/2 3/2 1/4
4/0 2/2 1/1 1/2 2/1
4/2 3/1 2/4 2/5 1/3
3/2 1/3 4/3 1/1 4/2
3/1 2/3 3/3 2/2 3/1
3/2 - 2/2 - 2/1
2/3 2/1 1/4 2/4 1/3
2/3 - 3/3 - 1/3
3/1 3/3 4/3 4/2 4/4
4/1 5/2 5/2 5/0 5/5
5/4 6/1 6/2 6/4 6/1
7/5 7/3 7/2 7/3 7/2
7/1 8/2 8/1 8/1 8/1
8/3 8/3 8/1 9/1 9/1
9/0 9/3 10/2 10/4 10/4
11/1 11/2 11/3 12/5 12/4
12/1 12/4 12/3 12/1 13/3
13/2 14/1 14/3 14/1 18/2
2/1 2/1 3/1 3/1 3/1
2/2 3/0 2/2 3/1 2/1
3/1 3/1 2/1 2/2 2/1
3/1 3/0 3/0 3/1 2/0
2/0 2/1 2/2 4/1 1/1
2/0 2/1 1/1 1/1 4/1
2/1 3/0 2/1 2/1 3/1
2/1 - 2/1 - 3/1
2/1 2/1 2/1 1/1 3/1
2/1 - 3/0 - 2/1
"""


def _parse():
    cells = _ROWS.split()
    assert len(cells) == 150
    return {n: None if c == "-" else tuple(int(v) for v in c.split("/")) for n, c in enumerate(cells, 1)}


COUNTS = _parse()
GROUPS = {"hiragana": range(1, 51), "kanji": range(51, 101), "katakana": range(101, 151)}

# Numbers whose stroke records (start x, start y, end x, end y) and check points are fixed.
TELLING_ROWS = {
    1: ([(137, 168, 303, 137), (224, 74, 220, 388), (294, 226, 283, 419)], [(96, 378), (386, 306)]),
    51: ([(103, 208, 388, 176), (230, 78, 69, 393), (240, 203, 422, 389)], [(365, 372)]),
    101: ([(109, 130, 276, 235), (240, 198, 185, 404)], [(430, 115)]),
}
