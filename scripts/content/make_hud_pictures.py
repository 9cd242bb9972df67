#!/usr/bin/env python3
"""Writes the pictures of the player's HUD bars into content/pictures/: the fills of the
stamina, health, mana and experience bars and the frames drawn over or under them. Plain
colours with a soft vertical shade, written as PNG by hand (no imaging library needed).

Run from the repository root: python3 scripts/content/make_hud_pictures.py [--out DIR]
"""
import argparse
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "pictures"


def png(width, height, pixel):
    """A PNG of RGBA pixels from pixel(x, y) -> (r, g, b, a), rows from the top."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, data in PICTURES.items():
        (args.out / f"{name}.png").write_bytes(data)
    print(f"wrote {len(PICTURES)} pictures to {args.out}")


if __name__ == "__main__":
    main()
