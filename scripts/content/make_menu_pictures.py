#!/usr/bin/env python3
"""Writes the menus' pictures into content/pictures/: flat shapes drawn pixel by pixel (level
icons, the lock, coins, the chest, the splash logo, the loading backgrounds), as PNG files
whose bytes are the same on every run.

Run from the repository root: python3 scripts/content/make_menu_pictures.py [--out DIR]
"""
import math

import pictures


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rounded(w, h, r, x, y):
    """Inside a w x h rectangle with corners of radius r."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def tile(top, bottom, w=128, h=128):
    def px(x, y):
        if not rounded(w, h, 18, x, y):
            return (0, 0, 0, 0)
        edge = x < 5 or y < 5 or x > w - 6 or y > h - 6
        c = mix(top, bottom, y / (h - 1))
        return mix(c, (255, 255, 255), 0.35) + (255,) if edge else c + (255,)
    return w, h, px


def lock():
    w, h, base = tile((90, 92, 104), (52, 54, 64))

    def px(x, y):
        c = base(x, y)
        if c[3] == 0:
            return c
        body = 36 <= x <= 91 and 58 <= y <= 100
        d = math.hypot(x - 63.5, y - 58)
        shackle = 14 <= d <= 22 and y <= 58
        keyhole = math.hypot(x - 63.5, y - 74) <= 6 or (61 <= x <= 66 and 74 <= y <= 90)
        if (body and not keyhole) or shackle:
            return (238, 196, 70, 255)
        return c
    return w, h, px


def disc(fill, ring, size=96):
    def px(x, y):
        d = math.hypot(x - (size - 1) / 2, y - (size - 1) / 2)
        if d > size / 2 - 1:
            return (0, 0, 0, 0)
        return (ring if d > size / 2 - 9 else fill) + (255,)
    return size, size, px


def chest():
    def px(x, y):
        if not (10 <= x <= 117 and 30 <= y <= 110):
            return (0, 0, 0, 0)
        if y < 62:
            c = (150, 82, 38) if 14 <= x <= 113 and y > 33 else (96, 52, 24)
        else:
            c = (128, 68, 30) if 14 <= x <= 113 and y < 107 else (96, 52, 24)
        if 56 <= x <= 71 and 52 <= y <= 76:
            c = (240, 200, 70)
        if abs(y - 62) <= 2:
            c = (80, 44, 20)
        return c + (255,)
    return 128, 128, px


def gradient(top, bottom, w=320, h=180, stripes=None):
    def px(x, y):
        c = mix(top, bottom, y / (h - 1))
        if stripes and ((x + y) // 24) % 2 == 0:
            c = mix(c, stripes, 0.18)
        return c + (255,)
    return w, h, px


def logo():
    w, h = 512, 96

    def px(x, y):
        if not rounded(w, h, 30, x, y):
            return (0, 0, 0, 0)
        t = x / (w - 1)
        c = mix((255, 64, 129), (255, 193, 7), t)
        if y < 30:
            c = mix(c, (255, 255, 255), 0.25)
        return c + (255,)
    return w, h, px


PICTURES = {
    "level_open": tile((86, 196, 255), (40, 104, 210)),
    "level_free": tile((120, 230, 140), (40, 150, 70)),
    "lock": lock(),
    "coin": disc((255, 200, 40), (220, 150, 20)),
    "chest": chest(),
    "logo": logo(),
    "loading_first": gradient((44, 20, 80), (120, 30, 90), stripes=(255, 255, 255)),
    "loading_second": gradient((20, 60, 110), (230, 120, 40), stripes=(255, 255, 255)),
}


if __name__ == "__main__":
    pictures.main(__doc__, lambda: {name: pictures.png(w, h, px) for name, (w, h, px) in PICTURES.items()})
