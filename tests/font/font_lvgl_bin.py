#!/usr/bin/env python3
"""gbcode-font's LVGL binary fonts (--format=lvgl-bin) and compressed LVGL fonts
(--compress) against lv_font_conv 1.5.3 (from npm) on Droid Sans Fallback, read as LVGL's
loaders and decompression read them (tests/support/lvgl_font.py, which reads
lv_font_conv's own binary and compressed fonts as its C file first): every GB2312
character at 16 dots, 4 bits a dot, and a few hundred at 1, 2 and 8 bits, each glyph's
advance, box, offsets and levels as in font_lvgl.py. A font whose bitmaps pass 1 MB
(GB2312 at 24 dots) names LV_FONT_FMT_TXT_LARGE on standard error, and no other does;
--compress where LVGL 9 decompresses nothing is refused in one line. LVGL itself reads them in
font_lvgl_versions.py, where its sources are at hand.

Skipped (77) when the font or lv_font_conv is not installed.

Usage: font_lvgl_bin.py PROGRAM NPM_FOLDER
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
SOME = ALL[:250] + ALL[682:932]
# (characters, size, bits, the formats and --compress, the most glyphs and dots a level
# apart, as font_lvgl.py bounds them).
CASES = [
    (ALL, 16, 4, [("lvgl-bin", False), ("lvgl-bin", True), ("lvgl", True)], 30, 40),
    (SOME, 16, 1, [("lvgl-bin", False)], 0, 0),
    (SOME, 16, 2, [("lvgl-bin", True), ("lvgl", True)], 2, 4),
    (SOME, 16, 8, [("lvgl-bin", False)], 15, 30),
]


def lv_font_conv(work, characters, size, bits, form, compress):
    path = os.path.join(work, f"theirs_{size}_{bits}_{len(characters)}_{form}_{compress}")
    subprocess.run(["node", LV_FONT_CONV, "--font", DROID, "--symbols", characters,
                    "--size", str(size), "--bpp", str(bits), "--format",
                    "bin" if form == "lvgl-bin" else "lvgl", *([] if compress else
                                                               ["--no-compress"]),
                    "--no-kerning", "--lv-font-name", "theirs", "-o", path],
                   check=True, capture_output=True)
    with open(path, "rb") as font:
        data = font.read()
    return lvgl_font.read_bin(data) if form == "lvgl-bin" else lvgl_font.read(data.decode())


def ours(work, characters, size, bits, form, compress):
    path = os.path.join(work, f"ours_{size}_{bits}_{len(characters)}_{form}_{compress}")
    hinting = "auto" if bits == 1 else "light"
    run = subprocess.run([PROGRAM, "--font=" + DROID, f"--size={size}", f"--bpp={bits}",
                          f"--hinting={hinting}", "--format=" + form, "-o", path,
                          *(["--compress"] if compress else []), characters],
                         capture_output=True, env=ENGLISH)
    with open(path, "rb") as font:
        data = font.read()
    return (lvgl_font.read_bin(data) if form == "lvgl-bin" else lvgl_font.read(data.decode()),
            run)


with tempfile.TemporaryDirectory() as work:
    # The reading of binary and compressed fonts, on lv_font_conv's own.
    plain = lv_font_conv(work, SOME, 16, 4, "lvgl", False)
    for form, compress in (("lvgl-bin", False), ("lvgl-bin", True), ("lvgl", True)):
        read = lv_font_conv(work, SOME, 16, 4, form, compress)
        check(f"lv_font_conv's {form}{' compressed' if compress else ''} read as its C file",
              read[1:] == plain[1:] and {c: vars(g) for c, g in read[0].items()} ==
              {c: vars(g) for c, g in plain[0].items()})
    with ThreadPoolExecutor(max_workers=3) as pool:
        theirs = list(pool.map(lambda case: lv_font_conv(work, *case[:3], "lvgl", False)[0],
                               CASES))
        runs = list(pool.map(lambda job: ours(work, *job), [
            (case[0], case[1], case[2], form, compress)
            for case in CASES for form, compress in case[3]]))
    results = iter(runs)
    for case, their_glyphs in zip(CASES, theirs):
        characters, size, bits, forms, most_glyphs, most_dots = case
        for form, compress in forms:
            (glyphs, line_height, _, bpp), run = next(results)
            name = (f"{form}{' --compress' if compress else ''}, {len(characters)} characters "
                    f"at {size} dots, {bits} bits a dot")
            check(f"{name}: the line is the cell, the bits a dot --bpp's",
                  (line_height, bpp) == (size, bits), f"{line_height} {bpp}")
            check(f"{name}: LVGL needs no LV_FONT_FMT_TXT_LARGE",
                  b"LV_FONT_FMT_TXT_LARGE" not in run.stderr,
                  run.stderr.decode()[-300:])
            compare(name, glyphs, their_glyphs, most_glyphs, most_dots)
    for form in ("lvgl-bin", "lvgl"):
        run = subprocess.run([PROGRAM, "--font=" + DROID, "--size=24", "--bpp=4",
                              "--format=" + form, "--set=gb2312", "-o",
                              os.path.join(work, "large." + form)], capture_output=True,
                             env=ENGLISH)
        check(f"{form}, GB2312 at 24 dots, over 1 MB of bitmaps: LV_FONT_FMT_TXT_LARGE named "
              "on standard error", b"LV_FONT_FMT_TXT_LARGE 1" in run.stderr,
              run.stderr.decode()[-300:])


for arguments, expected in (
        (["--compress", "--bpp=1", "--format=lvgl-bin"], "--bpp=2 or 4 with it"),
        (["--compress", "--bpp=8", "--format=lvgl"], "--bpp=2 or 4 with it"),
        (["--compress", "--bpp=4", "--format=c"], "--format=lvgl, lvgl-bin or image with it")):
    run = subprocess.run([PROGRAM, "--font=" + DROID, *arguments, "啊"], capture_output=True,
                         env=ENGLISH)
    lines = run.stderr.decode().splitlines()
    check(f"{' '.join(arguments)}: refused in one line", run.returncode == 2 and
          len(lines) == 1 and expected in lines[0] and not run.stdout, run.stderr.decode())
finish()
