#!/usr/bin/env python3
"""Draws gbcode's application icon: a 32 x 32 image of at most 256 colours (palette PNG).

A red seal tile holding a white character-practice grid (田字格), one quarter of it lit
gold: a character cell and the row and column that locate it. Run from anywhere; it
rewrites gbcode.png beside this script.
"""
import pathlib
import struct
import zlib

SIZE = 32
TRANSPARENT = (0, 0, 0, 0)
RED = (178, 34, 34, 255)
DARK_RED = (122, 16, 16, 255)
WHITE = (255, 255, 255, 255)
GOLD = (250, 196, 40, 255)
PALE = (246, 222, 222, 255)


def inside_rounded(x, y, left, top, right, bottom, radius):
    """Whether pixel (x, y) lies in the rectangle with rounded corners (inclusive bounds)."""
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + radius


def pixel(x, y):
    if not inside_rounded(x, y, 1, 1, 30, 30, 5):
        return TRANSPARENT
    if not inside_rounded(x, y, 2, 2, 29, 29, 4):
        return DARK_RED
    # The grid: outer square 7..24, the cross through its middle.
    on_frame = (x in (7, 24) and 7 <= y <= 24) or (y in (7, 24) and 7 <= x <= 24)
    on_cross = (x in (15, 16) and 7 <= y <= 24) or (y in (15, 16) and 7 <= x <= 24)
    if on_frame or on_cross:
        return WHITE
    if 9 <= x <= 13 and 9 <= y <= 13:
        return GOLD
    # Dotted guides towards the lit cell along its row and column, outside the grid.
    if (y == 11 and x in (4, 5)) or (x == 11 and y in (4, 5)):
        return PALE
    return RED


def png(rows, palette):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
            + chunk(b"tRNS", bytes(c[3] for c in palette))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    image = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    palette = sorted({c for row in image for c in row})
    assert len(palette) <= 256
    index = {c: i for i, c in enumerate(palette)}
    rows = [[index[c] for c in row] for row in image]
    out = pathlib.Path(__file__).with_name("gbcode.png")
    out.write_bytes(png(rows, palette))


if __name__ == "__main__":
    main()
