#!/usr/bin/env python3
"""gbcode-font on AR PL UMing (fonts-arphic-uming), whose first face has bitmap strikes
at 11-16 dots. At 16 x 16 every GB2312 character comes from the strike: its glyph
equals the strike's bitmap as fontTools reads it from the EBLC and EBDT tables, placed
by the glyph's bearings on the strike's own ascender. At 24 x 24, where there is no
strike, the outlines are rendered: each glyph is the one Pillow's FreeType renders in
monochrome, shifted as a whole (but for a few that reach beyond the cell). The one character the font lacks, 0394 U+FFE3, is named
and its glyph left empty.

Skipped (77) when the font, fontTools or Pillow is not installed.

Usage: font_uming.py PROGRAM
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import gb2312_positions  # noqa: E402

PROGRAM = sys.argv[1]
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
try:
    from fontTools.ttLib import TTCollection
    from PIL import ImageFont
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)
if not os.path.exists(UMING):
    print("skipped: AR PL UMing is not installed")
    sys.exit(77)

LACKED = "\uffe3"


def gb2312():
    """Every GB2312 character with its index in an HZK file from area 01."""
    return [(character, index) for index, (_, _, character) in enumerate(gb2312_positions())
            if character]


def hzk(size):
    run = subprocess.run([PROGRAM, "--font=" + UMING, f"--size={size}", "--all", "--format=bin"],
                         capture_output=True, check=False, env=ENGLISH)
    lines = run.stderr.decode().splitlines()
    check(f"{size} x {size}: exit status 1, the lacking character named, then the clipped ones",
          run.returncode == 1 and lines[:1] ==
          [f"gbcode-font: U+FFE3 {LACKED} (0394 A3FE) has no glyph in {UMING}"] and
          all(": lost " in line for line in lines[1:]),
          f"{run.returncode} {run.stderr.decode()!r}")
    return run.stdout


def rows_of(glyph, size):
    """The dots of a glyph of rows, msb first, as a set of (x, y)."""
    stride = (size + 7) // 8
    return {(x, y) for y in range(size) for x in range(size)
            if glyph[y * stride + x // 8] >> (7 - x % 8) & 1}


def strike_glyphs(font):
    """The 16-dot strike of a face as {character: set of dots in the 16 x 16 cell}."""
    eblc, ebdt = font["EBLC"], font["EBDT"]
    number, strike = next((i, s) for i, s in enumerate(eblc.strikes)
                          if s.bitmapSizeTable.ppemX == s.bitmapSizeTable.ppemY == 16)
    ascender = strike.bitmapSizeTable.hori.ascender
    metrics_of = {}
    for sub in strike.indexSubTables:
        for name in sub.names:
            metrics_of[name] = getattr(sub, "metrics", None)
    cmap = font.getBestCmap()
    glyphs = {}
    for character, _ in gb2312():
        name = cmap.get(ord(character))
        if name is None or name not in metrics_of:
            continue
        bitmap = ebdt.strikeData[number][name]
        metrics = metrics_of[name] or bitmap.metrics
        data = bitmap.imageData  # formats 5 and 7: bit-aligned, rows msb first
        dots = set()
        for y in range(metrics.height):
            for x in range(metrics.width):
                bit = y * metrics.width + x
                if data[bit // 8] >> (7 - bit % 8) & 1:
                    dots.add((metrics.horiBearingX + x, ascender - metrics.horiBearingY + y))
        glyphs[character] = {(x, y) for x, y in dots if 0 <= x < 16 and 0 <= y < 16}
    return glyphs


face = TTCollection(UMING, lazy=True).fonts[0]
strike = strike_glyphs(face)
file16 = hzk(16)
check("16 x 16: every character but one in the strike", len(strike) == 7444, len(strike))
differing = [c for c, index in gb2312() if c in strike and
             rows_of(file16[index * 32:(index + 1) * 32], 16) != strike[c]]
check("16 x 16: each glyph is the strike's bitmap", not differing, "".join(differing[:20]))

file24 = hzk(24)
pillow = ImageFont.truetype(UMING, 24, index=0)


def normalised(dots):
    if not dots:
        return frozenset()
    left = min(x for x, _ in dots)
    top = min(y for _, y in dots)
    return frozenset((x - left, y - top) for x, y in dots)


# A glyph that reaches beyond the cell (box drawing, an accent above the ascender) loses
# dots there; those few are counted, the rest compared whole.
differing = []
clipped = []
for character, index in gb2312():
    if character == LACKED:
        check("24 x 24: the lacking character's glyph is empty",
              file24[index * 72:(index + 1) * 72] == bytes(72))
        continue
    mask = pillow.getmask(character, mode="1")
    width, height = mask.size
    expected = {(x, y) for y in range(height) for x in range(width) if mask.getpixel((x, y))}
    dots = rows_of(file24[index * 72:(index + 1) * 72], 24)
    if len(dots) < len(expected):
        clipped.append(character)
    elif normalised(dots) != normalised(expected):
        differing.append(character)
check("24 x 24: each glyph is the outline rendered in monochrome", not differing,
      f"{len(differing)}: {''.join(differing[:20])}")
check("24 x 24: the cell cuts off only the few glyphs that reach beyond it", len(clipped) <= 20,
      f"{len(clipped)}: {''.join(clipped[:40])}")
print(f"cut off by the cell: {len(clipped)}, {''.join(clipped)}")
finish()
