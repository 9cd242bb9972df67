#!/usr/bin/env python3
"""Writes the portraits of the story's speakers into content/pictures/ (portrait*.png): head and
shoulders of each character drawn from the colours of its figure model (make_figures.py), on a
round backdrop of its own colour, as the conversation panel shows them. Drawn shape by shape with
four samples a pixel.

Run from the repository root: python3 scripts/content/make_portraits.py [--out DIR]
"""
import math

import pictures
from make_figures import models
from pictures import png

SIZE = 128

# picture name: (figure model, backdrop colour, what the speaker carries)
SPEAKERS = {
    "portraitHero": ("Player0", (1.0, 0.78, 0.25), "star"),
    "portraitCameraMan": ("CameraMan", (0.45, 0.7, 0.95), "camera"),
    "portraitGirlfriend": ("Girlfriend", (0.98, 0.62, 0.75), "earrings"),
    "portraitTeacher": ("Teacher", (0.55, 0.85, 0.6), "glasses"),
    "portraitFan": ("Bystander2", (0.75, 0.6, 0.95), "cap"),
}


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def shapes(model, backdrop, extra):
    """Shapes back to front: (inside(x, y) in 0..1 units, y down, rgb)."""
    skin, hair, shirt = (tuple(model[k][:3]) for k in ("skin", "hair", "shirt"))
    dark = tuple(c * 0.25 for c in skin)
    out = [(ellipse(0.5, 0.5, 0.49, 0.49), backdrop)]
    long_hair = model.get("hairStyle") == "long"
    if long_hair:  # hair falling behind the shoulders
        out.append((box(0.27, 0.3, 0.73, 0.78), hair))
    # Shoulders and neck.
    out.append((lambda x, y: y > 0.72 and ((x - 0.5) / 0.42) ** 2 + ((y - 1.02) / 0.3) ** 2 <= 1, shirt))
    out.append((box(0.43, 0.58, 0.57, 0.76), tuple(c * 0.9 for c in skin)))
    # Head, hair on top.
    out.append((ellipse(0.5, 0.44, 0.19, 0.23), skin))
    out.append((lambda x, y: ellipse(0.5, 0.4, 0.205, 0.225)(x, y) and y < 0.33, hair))
    if long_hair:
        out.append((lambda x, y: ellipse(0.5, 0.4, 0.215, 0.235)(x, y) and (x < 0.33 or x > 0.67), hair))
    if "hat" in model or extra == "cap":
        hat = tuple(model["hat"][:3]) if "hat" in model else tuple(c * 0.6 for c in backdrop)
        out.append((lambda x, y: ellipse(0.5, 0.3, 0.21, 0.12)(x, y) and y < 0.3, hat))
        out.append((box(0.3, 0.27, 0.78, 0.31), hat))  # the brim
    # Eyes, brows and a smile.
    for ex in (0.43, 0.57):
        out.append((ellipse(ex, 0.44, 0.022, 0.03), dark))
        out.append((box(ex - 0.035, 0.385, ex + 0.035, 0.398), tuple(c * 0.8 for c in hair)))
    out.append((lambda x, y: ellipse(0.5, 0.5, 0.075, 0.06)(x, y) and not ellipse(0.5, 0.485, 0.075, 0.05)(x, y)
                and y > 0.5, dark))
    if extra == "glasses":
        frame = (0.15, 0.15, 0.18)
        for ex in (0.43, 0.57):
            out.append((lambda x, y, ex=ex: ellipse(ex, 0.44, 0.055, 0.045)(x, y)
                        and not ellipse(ex, 0.44, 0.042, 0.033)(x, y), frame))
        out.append((box(0.475, 0.435, 0.525, 0.445), frame))
    elif extra == "earrings":
        for ex in (0.31, 0.69):
            out.append((ellipse(ex, 0.52, 0.018, 0.018), (1.0, 0.85, 0.2)))
    elif extra == "camera":  # a camera held up at the shoulder
        out.append((box(0.66, 0.66, 0.9, 0.84), (0.12, 0.12, 0.14)))
        out.append((ellipse(0.7, 0.75, 0.06, 0.06), (0.35, 0.45, 0.6)))
        out.append((box(0.8, 0.62, 0.88, 0.66), (0.12, 0.12, 0.14)))
    elif extra == "star":  # a star pin on the shirt
        def star(x, y, cx=0.36, cy=0.86, r=0.05):
            a = math.atan2(y - cy, x - cx)
            d = math.hypot(x - cx, y - cy)
            return d <= r * (0.55 + 0.45 * abs(math.cos(2.5 * a)))
        out.append((star, (1.0, 0.9, 0.2)))
    return out


def portrait(model, backdrop, extra):
    layers = shapes(model, backdrop, extra)
    offsets = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]

    def pixel(px, py):
        r = g = b = a = 0.0
        for ox, oy in offsets:
            x, y = (px + ox) / SIZE, (py + oy) / SIZE
            colour = None
            for inside, rgb in layers:
                if inside(x, y):
                    colour = rgb
            if colour is not None:
                r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
        if a == 0:
            return (0, 0, 0, 0)
        return (int(255 * r / a + 0.5), int(255 * g / a + 0.5), int(255 * b / a + 0.5), int(255 * a / 4 + 0.5))

    return png(SIZE, SIZE, pixel)


def portraits():
    figures = models()
    return {name: portrait(figures[model], backdrop, extra) for name, (model, backdrop, extra) in SPEAKERS.items()}


if __name__ == "__main__":
    pictures.main(__doc__, portraits)
