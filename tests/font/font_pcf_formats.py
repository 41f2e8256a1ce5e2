#!/usr/bin/env python3
"""gbcode-font reads a PCF font's tables itself: every GB2312 glyph of WenQuanYi's 12-dot
font (xfonts-wqy) in each of the layouts of a PCF file that bdftopcf writes (bytes and
bits from either end, rows padded to 1, 2 or 4 bytes, bytes swapped in units of 1, 2 or
4; gzip-compressed, as X11's fonts ship) against the font as pcf2bdf reads Debian's
own file (whole_font.py): the same dots, placed as that font's are.

Skipped (77) when the font, pcf2bdf or bdftopcf (xfonts-utils) is not installed.

Usage: font_pcf_formats.py PROGRAM
"""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import check, finish  # noqa: E402
from reference import gb2312_positions, pcf_glyphs  # noqa: E402
from whole_font import check_whole_font  # noqa: E402

PROGRAM = sys.argv[1]
FONT = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf"
if not os.path.exists(FONT) or not shutil.which("pcf2bdf") or not shutil.which("bdftopcf"):
    print("skipped: WenQuanYi's bitmap fonts (xfonts-wqy), pcf2bdf or bdftopcf (xfonts-utils) "
          "are not installed")
    sys.exit(77)

# bdftopcf's options: -m/-l bytes most or least significant first, -M/-L bits likewise,
# -p row padding, -u the unit bytes are swapped in.
# (Its padding to 8 bytes, and units wider than the padding, pcf2bdf reads back wrong.)
LAYOUTS = ["-m -M -p4 -u1", "-l -L -p4 -u1", "-l -M -p4 -u4", "-m -L -p4 -u2", "-l -M -p2 -u2",
           "-m -M -p1 -u1", "-l -L -p1 -u1"]

_, glyphs = pcf_glyphs(FONT, [c for _, _, c in gb2312_positions() if c])
with tempfile.TemporaryDirectory() as folder:
    bdf = os.path.join(folder, "font.bdf")
    with open(bdf, "wb") as out:
        subprocess.run(["pcf2bdf", FONT], stdout=out, check=True)
    fonts = []
    for layout in LAYOUTS:
        pcf = os.path.join(folder, layout.replace(" ", "") + ".pcf")
        subprocess.run(["bdftopcf", *layout.split(), "-o", pcf, bdf], check=True)
        fonts.append((layout, pcf))
    with open(fonts[0][1], "rb") as plain, gzip.open(os.path.join(folder, "font.pcf.gz"),
                                                      "wb") as packed:
        packed.write(plain.read())
    fonts.append(("gzip", os.path.join(folder, "font.pcf.gz")))
    for layout, pcf in fonts:
        (dx, dy), clipped = check_whole_font(PROGRAM, f"bdftopcf {layout}", pcf, (12, 12),
                                             glyphs)
        check(f"bdftopcf {layout}: the baseline on row 11, as Debian's file has it",
              (dx, dy) == (0, 11), (dx, dy))
        check(f"bdftopcf {layout}: § alone cut off", clipped == "§", clipped)
finish()
