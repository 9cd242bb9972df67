#!/usr/bin/env python3
"""Writes the skin pictures of the three selectable characters, content/pictures/skinN.png: a
shirt colour with a stripe pattern each, 32 x 32 pixels. The scene roots (dogsactive) put the
chosen character's skin on the player's meshes and its doubles.

Run from the repository root: python3 scripts/content/make_skins.py [--out DIR]
"""
import pictures

SIZE = 32
# (shirt, stripe) colours of characters 0, 1 and 2.
SKINS = [((40, 110, 220), (240, 240, 250)), ((200, 40, 50), (30, 30, 35)), ((40, 160, 80), (250, 210, 40))]


def skin(shirt, stripe, pattern):
    def pixel(x, y):
        on = [(y // 4) % 2 == 0, (x + y) // 4 % 2 == 0, (x // 8 + y // 8) % 2 == 0][pattern]
        return stripe if on else shirt
    return pictures.png(SIZE, SIZE, pixel, alpha=False)


if __name__ == "__main__":
    pictures.main(__doc__, lambda: {f"skin{i}": skin(shirt, stripe, i) for i, (shirt, stripe) in enumerate(SKINS)})
