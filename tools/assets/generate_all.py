"""Writes every asset of the game, then the review sheets. Run through ./generate."""

import time

import backgrounds
import buttons
import digits
import font
import icons
import paper_parts
import particles
import review
import sounds
import stamps

STEPS = [
    ("backgrounds", backgrounds.generate),
    ("paper and marks", paper_parts.generate),
    ("buttons and panels", buttons.generate),
    ("stamps", stamps.generate),
    ("score digits", digits.generate),
    ("particle bursts", particles.generate),
    ("font", font.generate),
    ("sounds", sounds.generate),
    ("desktop icons", icons.generate),
    ("review sheets", review.generate),
]


def main():
    for title, step in STEPS:
        started = time.monotonic()
        step()
        print(f"{title}: {time.monotonic() - started:.1f} s", flush=True)


if __name__ == "__main__":
    main()
