"""The independent references of gbcode-font's tests: GB2312's characters as Python's
codecs have them, GNU Unifont's glyphs as its .hex source (package unifont) draws
them, from which Debian builds the PCF font (xfonts-unifont) that the tests give the
program, and a PCF font's glyphs as pcf2bdf reads them."""
import functools
import os
import subprocess

UNIFONT_PCF = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
UNIFONT_HEX = "/usr/share/unifont/unifont.hex"


def unifont_installed():
    return os.path.exists(UNIFONT_PCF) and os.path.exists(UNIFONT_HEX)


def gb2312_positions():
    """Every position of areas 01-87 in HZK order as (area, position, character), the
    character None where GB2312 has none: Python's gbk codec on the pairs its gb2312
    codec decodes (gbk has code page 936's 0104 and 0110, as gbcode does)."""
    for area in range(1, 88):
        for position in range(1, 95):
            pair = bytes([0xA0 + area, 0xA0 + position])
            try:
                pair.decode("gb2312")
            except UnicodeDecodeError:
                yield area, position, None
                continue
            yield area, position, pair.decode("gbk")


@functools.cache
def _unifont_bitmaps():
    bitmaps = {}
    with open(UNIFONT_HEX, encoding="ascii") as source:
        for line in source:
            code, bits = line.strip().split(":")
            bitmaps[int(code, 16)] = bytes.fromhex(bits)
    return bitmaps


def unifont_rows(character):
    """Unifont's glyph of the character in a 16 x 16 cell as HZK16 has it: rows of two
    bytes, the first dot in the highest bit; an 8 x 16 glyph in the left half."""
    bits = _unifont_bitmaps()[ord(character)]
    if len(bits) == 16:
        return b"".join(bytes([row, 0]) for row in bits)
    return bits


def unifont_hzk16(first_area=1):
    """The HZK16 file of Unifont's glyphs from first_area to 87, empty glyphs where
    GB2312 has no character."""
    return b"".join(unifont_rows(character) if character else bytes(32)
                    for area, _, character in gb2312_positions() if area >= first_area)


def pcf_glyphs(path, characters):
    """A PCF font as pcf2bdf reads it: its PIXEL_SIZE, and {character: set of (x, y)} of
    the dots of its glyph of each of the characters it has, x from the origin, y down
    from the baseline (the row above it -1)."""
    codes = {ord(character) for character in characters}
    bdf = subprocess.run(["pcf2bdf", path], capture_output=True, check=True).stdout
    header, *chars = bdf.decode("latin-1").split("\nSTARTCHAR ")
    pixel_size = next(int(line.split()[1]) for line in header.splitlines()
                      if line.startswith("PIXEL_SIZE "))
    glyphs = {}
    for char in chars:
        lines = char.split("\n")
        fields = {line.split(" ", 1)[0]: line for line in lines[1:lines.index("BITMAP")]}
        code = int(fields["ENCODING"].split()[1])
        if code not in codes:
            continue
        width, height, left, bottom = map(int, fields["BBX"].split()[1:])
        first = lines.index("BITMAP") + 1
        dots = set()
        for row in range(height):
            bits = lines[first + row]
            value = int(bits, 16) if bits else 0
            padded = len(bits) * 4
            dots.update((left + x, row - height - bottom) for x in range(width)
                        if value >> (padded - 1 - x) & 1)
        glyphs[chr(code)] = dots
    return pixel_size, glyphs
