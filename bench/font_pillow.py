#!/usr/bin/env python3
"""The usual way to make an HZK16 file from a font: Pillow (FreeType underneath) draws
each GB2312 position's character into a 1-bit image, whose bytes are the rows of dots,
8 a byte, the first in the highest bit; an empty glyph where GB2312 has no character.
The yardstick of bench/font.sh. Writes the file on standard output; with CHARACTERS,
their glyphs alone, one after another.

Usage: font_pillow.py FONT SIZE [CHARACTERS]
"""
import sys

from PIL import Image, ImageDraw, ImageFont

path, size = sys.argv[1], int(sys.argv[2])
font = ImageFont.truetype(path, size)
empty = bytes((size + 7) // 8 * size)


def glyph(character):
    image = Image.new("1", (size, size), 0)
    ImageDraw.Draw(image).text((0, 0), character, font=font, fill=1)
    return image.tobytes()


out = bytearray()
if len(sys.argv) > 3:
    for character in sys.argv[3]:
        out += glyph(character)
else:
    for area in range(1, 88):
        for position in range(1, 95):
            pair = bytes([0xA0 + area, 0xA0 + position])
            try:
                pair.decode("gb2312")
            except UnicodeDecodeError:
                out += empty
                continue
            out += glyph(pair.decode("gbk"))
sys.stdout.buffer.write(out)
