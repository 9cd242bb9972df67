#!/usr/bin/env python3
"""Writes the pictures of the story's video upload panel into content/pictures/: the hand that
points at the upload button, and the icons beside the like, follower and subscriber counters.
Shapes drawn from distance tests with a soft one-pixel edge.

Run from the repository root: python3 scripts/content/make_story_pictures.py [--out DIR]
"""
import math

import pictures
from pictures import png

SIZE = 64


def picture(colour, inside):
    """A SIZE x SIZE picture: `inside(u, v)` is the signed distance in pixels from the shape's
    edge (negative inside), u and v from -1 to 1 with v up."""
    def pixel(x, y):
        u = (x + 0.5) / SIZE * 2 - 1
        v = 1 - (y + 0.5) / SIZE * 2
        cover = max(0.0, min(1.0, 0.5 - inside(u, v) * SIZE / 2))
        return colour[:3] + (int(colour[3] * cover),)
    return png(SIZE, SIZE, pixel)


def circle(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def box(u, v, cx, cy, hw, hh):
    return max(abs(u - cx) - hw, abs(v - cy) - hh)


def union(*d):
    return min(d)


def heart(u, v):
    # Two lobes over a point: the lobes are circles, the point a square turned 45 degrees.
    lobes = union(circle(u, v, -0.33, 0.25, 0.4), circle(u, v, 0.33, 0.25, 0.4))
    point = (abs(u) + abs(v + 0.2)) / math.sqrt(2) - 0.55
    return union(lobes, point)


def person(u, v):
    head = circle(u, v, 0, 0.42, 0.3)
    shoulders = max(circle(u, v, 0, -0.75, 0.75), -0.9 - v)
    return union(head, shoulders)


def play_button(u, v):
    # A rounded box with the play triangle cut out of it.
    rounded = math.hypot(max(abs(u) - 0.65, 0), max(abs(v) - 0.45, 0)) - 0.3
    tri = max(-u - 0.25, (u * 0.5 + abs(v) * 0.866) - 0.3)
    return max(rounded, -tri)


def pointing_hand(u, v):
    # A hand pointing down: the finger, the fist above it and a cuff.
    finger = math.hypot(max(abs(u + 0.08) - 0.11, 0), max(abs(v + 0.45) - 0.4, 0)) - 0.06
    fist = math.hypot(max(abs(u) - 0.3, 0), max(abs(v - 0.22) - 0.22, 0)) - 0.14
    cuff = box(u, v, 0, 0.8, 0.36, 0.12)
    return union(finger, fist, cuff)


PICTURES = {
    "uploadHint": picture((255, 235, 120, 255), pointing_hand),
    "iconLike": picture((240, 70, 90, 255), heart),
    "iconFollower": picture((90, 170, 255, 255), person),
    "iconSubscriber": picture((235, 50, 50, 255), play_button),
}


if __name__ == "__main__":
    pictures.main(__doc__, lambda: PICTURES)
