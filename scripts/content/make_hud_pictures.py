#!/usr/bin/env python3
"""Writes the pictures of the player's HUD bars into content/pictures/: the fills of the
stamina, health, mana and experience bars and the frames drawn over or under them. Plain
colours with a soft vertical shade.

Run from the repository root: python3 scripts/content/make_hud_pictures.py [--out DIR]
"""
import pictures
from pictures import png


def fill(rgb, height=16):
    def pixel(x, y):
        shade = 1.15 - 0.35 * y / (height - 1)  # lighter at the top
        return tuple(min(255, int(c * shade)) for c in rgb) + (255,)
    return png(4, height, pixel)


def frame(width, height, border, rgba_edge, rgba_inside):
    def pixel(x, y):
        edge = x < border or y < border or x >= width - border or y >= height - border
        return rgba_edge if edge else rgba_inside
    return png(width, height, pixel)


PICTURES = {
    "hudStaminaFill": fill((250, 200, 40)),
    "hudStaminaFrame": frame(102, 16, 3, (20, 20, 24, 255), (0, 0, 0, 0)),
    "hudHealthFill": fill((215, 45, 45)),
    "hudManaFill": fill((50, 120, 230)),
    "hudExpFill": fill((120, 210, 80), 8),
    "hudStatusFrame": frame(124, 46, 2, (235, 235, 240, 230), (15, 18, 28, 150)),
}


if __name__ == "__main__":
    pictures.main(__doc__, lambda: PICTURES)
