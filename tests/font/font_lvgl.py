#!/usr/bin/env python3
"""gbcode-font's LVGL fonts against LVGL's own converter, lv_font_conv 1.5.3 (from npm, as
tools/install-test-npm.sh installs it), on Droid Sans Fallback (fonts-droid-fallback), a
plain TrueType font: every GB2312 character and the printable ASCII ones (--ascii) at 16
dots and 4 bits a dot, and a few hundred with ASCII at 1, 2 and 8 bits and at 12 and 24
dots. Both files are read back through their
character maps. Of each glyph, the advance must be equal, and lv_font_conv's box, cropped
to its ink (its boxes are FreeType's, which may hold empty rows), with its offsets must
equal gbcode-font's; the levels of ink must be equal dot for dot, but for what the
FreeType versions change (lv_font_conv has one of its own, built to WebAssembly): such
dots must be at most one level apart, and how many there are is bounded below.

Skipped (77) when the font or lv_font_conv is not installed.

Usage: font_lvgl.py PROGRAM NPM_FOLDER
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import lvgl_font  # noqa: E402
from lvgl_compare import compare  # noqa: E402
from reference import gb2312_positions  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, NPM = sys.argv[1], sys.argv[2]
LV_FONT_CONV = os.path.join(NPM, "node_modules", ".bin", "lv_font_conv")
DROID = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
for path, what in ((DROID, "Droid Sans Fallback"), (LV_FONT_CONV, "lv_font_conv")):
    if not os.path.exists(path):
        print(f"skipped: {what} is not installed ({path})")
        sys.exit(77)



ALL = "".join(c for _, _, c in gb2312_positions() if c)
# Symbols, Latin and Greek letters, kana and the first ideographs: every kind of glyph.
SOME = ALL[:250] + ALL[682:932]
# (characters, size, bits a dot, the hinting that is lv_font_conv's, the most glyphs and
# dots whose levels may differ). With Debian 12's FreeType 2.12.1, 18 glyphs of the 7095
# differ in 19 dots at 16 dots and 4 bits, 9 in 16 dots at 8 bits, 3 in 3 at 24 dots,
# none at 1, 2 bits or 12 dots. lv_font_conv renders 1 bit a dot in FreeType's
# monochrome mode, auto-hinted; more in its grey mode with the light auto-hinting.
CASES = [
    (ALL, 16, 4, "light", 30, 40),
    (SOME, 16, 1, "auto", 0, 0),
    (SOME, 16, 2, "light", 2, 4),
    (SOME, 16, 8, "light", 15, 30),
    (SOME, 12, 4, "light", 3, 5),
    (SOME, 24, 4, "light", 6, 10),
]


def convert(case, work):
    characters, size, bits, hinting, _, _ = case
    theirs = os.path.join(work, f"lv_{size}_{bits}_{len(characters)}.c")
    subprocess.run(["node", LV_FONT_CONV, "--font", DROID, "-r", "0x20-0x7E",
                    "--symbols", characters,
                    "--size", str(size), "--bpp", str(bits), "--format", "lvgl",
                    "--no-compress", "--no-kerning", "--lv-font-name", "theirs", "-o", theirs],
                   check=True, capture_output=True)
    ours = subprocess.run([PROGRAM, "--font=" + DROID, f"--size={size}", f"--bpp={bits}",
                           f"--hinting={hinting}", "--ascii", "--format=lvgl", "--name=ours",
                           characters],
                          capture_output=True, env=ENGLISH)
    with open(theirs, encoding="utf-8") as source:
        return source.read(), ours


with tempfile.TemporaryDirectory() as work:
    with ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda case: convert(case, work), CASES))

for case, (theirs_source, ours_run) in zip(CASES, results):
    characters, size, bits, _, most_glyphs, most_dots = case
    name = f"{len(characters)} characters at {size} dots, {bits} bits a dot"
    theirs, _, _, their_bpp = lvgl_font.read(theirs_source)
    ours, line_height, base_line, our_bpp = lvgl_font.read(ours_run.stdout.decode())
    lacking = {ord(c) for c in characters} - set(theirs)
    ascii_lacking = set(range(0x20, 0x7F)) - set(theirs)
    named = {line.split()[1] for line in ours_run.stderr.decode().splitlines()}
    check(f"{name}: the same characters, those the font lacks named (exit 1 if any)",
          set(ours) == set(theirs) and
          named == {f"U+{c:04X}" for c in lacking | ascii_lacking} and
          set(range(0x20, 0x7F)) - ascii_lacking <= set(ours) and
          ours_run.returncode == (1 if lacking or ascii_lacking else 0),
          f"{len(ours)} {len(theirs)} {sorted(named)[:5]} {ours_run.returncode}")
    check(f"{name}: the line is the cell",
          (line_height, our_bpp) == (size, bits) == (size, their_bpp),
          f"{line_height} {base_line} {our_bpp}")
    compare(name, ours, theirs, most_glyphs, most_dots)
finish()
