"""What the picture generators of scripts/content share: a PNG writer (by hand, no imaging library
needed, the same bytes on every run) and their command line, which writes the pictures into
content/pictures/ or the folder --out names.
"""
import argparse
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "pictures"


def png(width, height, pixel, alpha=True):
    """A PNG of 8-bit pixels from pixel(x, y) -> (r, g, b, a), or (r, g, b) where alpha is False,
    rows from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no row filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def main(doc, pictures):
    """The command line of a generator whose module text is `doc`: writes NAME.png for each
    NAME: bytes of what pictures() returns."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=OUT, help="folder of the pictures")
    out = parser.parse_args().out
    out.mkdir(parents=True, exist_ok=True)
    made = pictures()
    for name, data in made.items():
        (out / f"{name}.png").write_bytes(data)
    print(f"wrote {len(made)} pictures to {out}")
