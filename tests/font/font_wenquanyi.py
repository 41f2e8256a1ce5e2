#!/usr/bin/env python3
"""gbcode-font on one of WenQuanYi's bitmap fonts (xfonts-wqy), a PCF font a size: every
GB2312 glyph at its size against the font as pcf2bdf reads it (whole_font.py). The
baselines are those the fonts' glyphs fit best, not always their FONT_ASCENT: at 12
dots (9pt) the ideographs are 11 x 11 with a row below the baseline, and with the
ascent of 12 the cell would cut that row off nearly every one.

Skipped (77) when the fonts or pcf2bdf are not installed.

Usage: font_wenquanyi.py PROGRAM NAME, NAME one of 9pt, 10pt, 11pt, 12pt and 13px
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import gb2312_positions, pcf_glyphs  # noqa: E402
from whole_font import check_whole_font  # noqa: E402

PROGRAM, NAME = sys.argv[1:3]
# name: (pixel size, baseline row, glyphs cut off), from the fonts' glyphs as pcf2bdf
# gives them: their FONT_ASCENT is 12, 12, 14, 14 and 12; those cut off reach further
# down (or up, or left) than the rest, as § in 9pt, two rows below the baseline.
FONTS = {"9pt": (12, 11, 1),
         "10pt": (13, 11, 44),
         "11pt": (15, 13, 0),
         "12pt": (16, 14, 0),
         "13px": (14, 12, 51)}
path = f"/usr/share/fonts/X11/misc/wenquanyi_{NAME}.pcf"
if shutil.which("pcf2bdf") is None or not os.path.exists(path):
    print("skipped: WenQuanYi's bitmap fonts (xfonts-wqy) or pcf2bdf are not installed")
    sys.exit(77)

size, baseline, cut_off = FONTS[NAME]
name = os.path.basename(path)
pixel_size, glyphs = pcf_glyphs(path, [c for _, _, c in gb2312_positions() if c])
check(f"{name}: a font of {size} dots", pixel_size == size, pixel_size)
(dx, dy), clipped = check_whole_font(PROGRAM, name, path, (size, size), glyphs)
check(f"{name}: from the left edge, the baseline on row {baseline}",
      (dx, dy) == (0, baseline), (dx, dy))
check(f"{name}: {cut_off} cut off", len(clipped) == cut_off, clipped)
check(f"{name}: 啊 whole", "啊" not in clipped)
if NAME == "9pt":
    # 啊 as a user asks for it, drawn from its rows in the font (BDF: BBX 11 11 0 -1,
    # 3BE0 E820 A820 B3A0 AAA0 AAA0 EBA0 B820 2020 2020 20E0): row 0 empty, the last the
    # row below the baseline.
    run = subprocess.run([PROGRAM, "--font=" + path, "--size=12", "--format=text", "啊"],
                         capture_output=True, check=False, env=ENGLISH)
    drawn = ("啊 1601 B0A1 U+554A\n"
             "············\n"
             "··███·█████·\n"
             "███·█·····█·\n"
             "█·█·█·····█·\n"
             "█·██··███·█·\n"
             "█·█·█·█·█·█·\n"
             "█·█·█·█·█·█·\n"
             "███·█·███·█·\n"
             "█·███·····█·\n"
             "··█·······█·\n"
             "··█·······█·\n"
             "··█·····███·\n")
    check("wenquanyi_9pt.pcf: 啊 whole at 12 x 12",
          (run.returncode, run.stdout.decode(), run.stderr) == (0, drawn, b""),
          run.stdout.decode())
finish()
