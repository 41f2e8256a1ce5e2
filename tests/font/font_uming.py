#!/usr/bin/env python3
"""gbcode-font on AR PL UMing (fonts-arphic-uming), whose first face has bitmap strikes
of 11 to 16 dots, at one size: every GB2312 glyph against the font's own
(whole_font.py). At 11-16 dots they come from the strike, which fontTools reads from
the EBLC and EBDT tables: at the strike's own ascender, which fits the most of them
whole. At 24 dots, where there is no strike, the outlines are rendered: each glyph
against Pillow's FreeType rendering in monochrome, glyph by glyph. The one
character the font lacks, 0394 U+FFE3, is named and its glyph left empty.

Skipped (77) when the font, fontTools or Pillow is not installed.

Usage: font_uming.py PROGRAM SIZE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import check, finish  # noqa: E402
from reference import gb2312_positions  # noqa: E402
from whole_font import check_glyph_by_glyph, check_whole_font  # noqa: E402

PROGRAM, SIZE = sys.argv[1], int(sys.argv[2])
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

GB2312 = [character for _, _, character in gb2312_positions() if character]
LACKED = "\uffe3"


def strike_glyphs(font, size):
    """The strike of size x size dots of a face as its ascender and {character: set of
    (x, y)}, x from the origin, y down from the baseline."""
    eblc, ebdt = font["EBLC"], font["EBDT"]
    number, strike = next((i, s) for i, s in enumerate(eblc.strikes)
                          if s.bitmapSizeTable.ppemX == s.bitmapSizeTable.ppemY == size)
    metrics_of = {}
    for sub in strike.indexSubTables:
        for name in sub.names:
            metrics_of[name] = getattr(sub, "metrics", None)
    cmap = font.getBestCmap()
    glyphs = {}
    for character in GB2312:
        name = cmap.get(ord(character))
        if name is None or name not in metrics_of:
            continue
        bitmap = ebdt.strikeData[number][name]
        metrics = metrics_of[name] or bitmap.metrics
        data = bitmap.imageData  # formats 5 and 7: bit-aligned, rows msb first
        glyphs[character] = {
            (metrics.horiBearingX + x, y - metrics.horiBearingY)
            for y in range(metrics.height) for x in range(metrics.width)
            if data[(y * metrics.width + x) // 8] >> (7 - (y * metrics.width + x) % 8) & 1}
    return strike.bitmapSizeTable.hori.ascender, glyphs


def outline_glyphs(size):
    """Pillow's monochrome rendering of the outlines at size dots: {character: set of
    (x, y)}, each glyph from an origin of its own: Pillow puts some a row lower than
    FreeType's bitmaps do, and takes some advances a dot narrower."""
    font = ImageFont.truetype(UMING, size, index=0)
    glyphs = {}
    for character in GB2312:
        if character != LACKED:
            mask = font.getmask(character, mode="1")
            width, height = mask.size
            glyphs[character] = {(x, y) for y in range(height) for x in range(width)
                                 if mask.getpixel((x, y))}
    return glyphs


label = f"{SIZE} x {SIZE}"
if SIZE == 24:
    check_glyph_by_glyph(PROGRAM, label, UMING, (SIZE, SIZE), outline_glyphs(SIZE))
else:
    ascender, glyphs = strike_glyphs(TTCollection(UMING, lazy=True).fonts[0], SIZE)
    check(f"{label}: every character but {LACKED} in the strike",
          set(GB2312) - set(glyphs) == {LACKED}, "".join(sorted(set(GB2312) - set(glyphs))))
    shift, _ = check_whole_font(PROGRAM, label, UMING, (SIZE, SIZE), glyphs)
    check(f"{label}: at the strike's left edge and ascender", shift == (0, ascender), shift)
finish()
