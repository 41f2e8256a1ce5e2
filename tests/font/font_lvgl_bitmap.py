#!/usr/bin/env python3
"""An LVGL font from a bitmap font: WenQuanYi Bitmap Song's 12-dot PCF font (xfonts-wqy,
wenquanyi_9pt.pcf), every GB2312 character and the printable ASCII ones, at 1 and 4 bits
a dot. Each glyph must be the font's own bitmap as pcf2bdf reads it, cropped to its ink,
at its own offsets from the baseline, advancing by the cell's width (half of it for
ASCII); at 4 bits every dot of ink is at the full level.

Skipped (77) when the font or pcf2bdf is not installed.

Usage: font_lvgl_bitmap.py PROGRAM
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import lvgl_font  # noqa: E402
from reference import gb2312_positions  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
WQY = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf"
if not os.path.exists(WQY) or shutil.which("pcf2bdf") is None:
    print("skipped: WenQuanYi's PCF fonts (xfonts-wqy) or pcf2bdf is not installed")
    sys.exit(77)


def bdf_glyphs(text):
    """Each encoded glyph of a BDF font: (left, bottom, rows of 0 and 1) by code point."""
    glyphs = {}
    for block in text.split("STARTCHAR")[1:]:
        lines = block.splitlines()
        fields = {line.split()[0]: line.split()[1:] for line in lines if line.strip()}
        width, height, left, bottom = (int(v) for v in fields["BBX"])
        start = lines.index("BITMAP") + 1
        rows = [[int(c) for c in f"{int(line, 16):0{len(line) * 4}b}"[:width]]
                for line in lines[start:start + height]]
        glyphs[int(fields["ENCODING"][0])] = lvgl_font.Glyph(0, left, bottom, rows)
    return glyphs



ALL = "".join(c for _, _, c in gb2312_positions() if c)
own = bdf_glyphs(subprocess.run(["pcf2bdf", WQY], capture_output=True, check=True,
                                text=True, errors="replace").stdout)
for bits in (1, 4):
    run = subprocess.run([PROGRAM, "--font=" + WQY, "--size=12", f"--bpp={bits}", "--ascii",
                          "--format=lvgl", ALL], capture_output=True, env=ENGLISH)
    glyphs, line_height, base_line, bpp = lvgl_font.read(run.stdout.decode())
    ascii = "".join(chr(c) for c in range(0x20, 0x7F))
    lacking = [c for c in ALL + ascii if ord(c) not in own]
    check(f"{bits} bits: every character the font has, those it lacks named",
          set(glyphs) == {ord(c) for c in ALL + ascii} - {ord(c) for c in lacking} and
          run.returncode == (1 if lacking else 0) and
          len(run.stderr.decode().splitlines()) == len(lacking),
          f"{len(glyphs)} {len(lacking)} {run.returncode} {run.stderr.decode()[:300]}")
    check(f"{bits} bits: a line of 12 rows", (line_height, bpp) == (12, bits),
          f"{line_height} {base_line} {bpp}")
    differing = []
    full = (1 << bits) - 1
    for code_point, glyph in sorted(glyphs.items()):
        expected = own[code_point].cropped()
        expected.rows = [[level * full for level in row] for row in expected.rows]
        # An ASCII character's cell is half as wide.
        cell = 6 if code_point < 0x7F else 12
        if (glyph.advance16, glyph.left, glyph.bottom, glyph.rows) != (
                cell * 16, expected.left, expected.bottom, expected.rows):
            differing.append(chr(code_point))
    check(f"{bits} bits: {len(glyphs)} glyphs, each the font's own, cropped", not differing,
          "".join(differing[:40]))
finish()
