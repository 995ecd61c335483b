"""Writes every asset of the game, then the review sheets. Run through ./generate."""

import time

import backgrounds
import bars
import buttons
import characters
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
    ("progress bars", bars.generate),
    ("stamps", stamps.generate),
    ("score digits", digits.generate),
    ("character pictures", characters.generate),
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
