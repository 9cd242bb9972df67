#!/usr/bin/env python3
"""Writes the skin pictures of the three selectable characters, content/pictures/skinN.png: a
shirt colour with a stripe pattern each, 32 x 32 pixels. The scene roots (dogsactive) put the
chosen character's skin on the player's meshes and its doubles.

Run from the repository root: python3 scripts/content/make_skins.py [--out DIR]
"""
import argparse
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "pictures"
SIZE = 32
# (shirt, stripe) colours of characters 0, 1 and 2.
SKINS = [((40, 110, 220), (240, 240, 250)), ((200, 40, 50), (30, 30, 35)), ((40, 160, 80), (250, 210, 40))]


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def skin(shirt, stripe, pattern):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            on = [(y // 4) % 2 == 0, (x + y) // 4 % 2 == 0, (x // 8 + y // 8) % 2 == 0][pattern]
            row.extend(stripe if on else shirt)
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for i, (shirt, stripe) in enumerate(SKINS):
        (args.out / f"skin{i}.png").write_bytes(skin(shirt, stripe, i))
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
