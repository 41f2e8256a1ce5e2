#!/usr/bin/env python3
"""gbcode-font's LVGL fonts read by LVGL itself, built from its source for each version a
product uses (8.3.11, 9.0, 9.2, 9.3, 9.5 and the newest): the C file, plain and with
--compress, compiled with the reader and with no warning, and the binary font, plain and
compressed, loaded by lv_font_load or lv_binfont_create. Every glyph LVGL hands over is
compared with lv_font_conv's (1.5.3, from npm) for the same characters of Droid Sans
Fallback, its C file read by tests/support/lvgl_font.py: all of GB2312 at 16 dots, 4 bits
a dot; a few hundred characters at 1, 2 and 8 bits; all of GB2312 at 24 dots and the whole
CJK block (U+4E00-U+9FA5, with --charset=gbk) at 16, whose bitmaps pass 1 MB, where LVGL's
plain offsets wrap, with LVGL built with LV_FONT_FMT_TXT_LARGE (the C file refused without
it); GBK's characters beyond GB2312 (every seventh, with --charset=gbk); and the block's
U+9EA6-U+9FA5 less every third character, whose 171 code points span exactly 256, a map
that some loaders were seen to misread. What a version cannot draw (8 bits a dot before 9.3) must be refused when the C file
compiles. LVGL hands over advances in whole dots, rounded from 16ths.

LVGL's sources come from GBCODE_LVGL_SOURCES, a folder of source trees, one a version
(tools/lvgl-sources.sh lays them out from a clone of LVGL); no package of the setup holds
them, so without it the test is skipped (77), as it is without the font or lv_font_conv.
LVGL is built once into WORK and kept there.

Usage: font_lvgl_versions.py PROGRAM NPM_FOLDER WORK
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import lvgl_font  # noqa: E402
from lvgl_build import build, flags, version_of  # noqa: E402
from gb_sets import python  # noqa: E402
from lvgl_compare import compare  # noqa: E402
from reference import gb2312_positions  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, NPM, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
HERE = os.path.dirname(os.path.abspath(__file__))
LV_FONT_CONV = os.path.join(NPM, "node_modules", ".bin", "lv_font_conv")
DROID = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
SOURCES = os.environ.get("GBCODE_LVGL_SOURCES", "")
if not SOURCES or not os.path.isdir(SOURCES):
    print("skipped: no LVGL sources: GBCODE_LVGL_SOURCES names no folder of LVGL source trees "
          "(tools/lvgl-sources.sh lays them out); no package of the setup holds them")
    sys.exit(77)
for path, what in ((DROID, "Droid Sans Fallback"), (LV_FONT_CONV, "lv_font_conv")):
    if not os.path.exists(path):
        print(f"skipped: {what} is not installed ({path})")
        sys.exit(77)

def lv_font_conv(characters, size, bits, work):
    path = os.path.join(work, f"theirs_{size}_{bits}_{len(characters)}.c")
    subprocess.run(["node", LV_FONT_CONV, "--font", DROID, "--symbols", characters,
                    "--size", str(size), "--bpp", str(bits), "--format", "lvgl", "--no-compress",
                    "--no-kerning", "--lv-font-name", "theirs", "-o", path],
                   check=True, capture_output=True)
    with open(path, encoding="utf-8") as source:
        return lvgl_font.read(source.read())[0]


def ours(characters, size, bits, form, compress, path, charset):
    hinting = "auto" if bits == 1 else "light"
    run = subprocess.run([PROGRAM, "--font=" + DROID, f"--size={size}", f"--bpp={bits}",
                          f"--hinting={hinting}", "--format=" + form, "--name=ours", "-o", path,
                          "--charset=" + charset, *(["--compress"] if compress else []),
                          characters],
                         capture_output=True, env=ENGLISH)
    return run


def read(root, lib, conf, large, bits, code_points, work, c_file=None, bin_file=None,
         large_format=False):
    """LVGL's reading of the font: (glyphs by code point, the C file's warnings)."""
    reader = os.path.join(work, "reader")
    objects = []
    warnings = ""
    if c_file is not None:
        compiled = subprocess.run(["cc", "-c", "-Wall", "-Wextra", *flags(root, conf),
                                   *(["-DLV_FONT_FMT_TXT_LARGE=1"] if large_format else []),
                                   c_file, "-o", c_file + ".o"], capture_output=True, text=True)
        if compiled.returncode != 0:
            return None, compiled.stderr
        warnings = compiled.stderr
        objects.append(c_file + ".o")
    main = os.path.join(work, "main.o")
    subprocess.run(["cc", "-c", "-O1", "-w", *flags(root, conf), "-DLV_FONT_FMT_TXT_LARGE=1"
                    if large_format else "-DGBCODE_PLAIN", os.path.join(HERE, "lvgl_read.c"),
                    "-o", main], check=True, capture_output=True)
    subprocess.run(["cc", "-o", reader, main, *objects, *(large if large_format else []), lib,
                    "-lm", "-lpthread"], check=True, capture_output=True)
    run = subprocess.run([reader, str(bits), *([bin_file] if bin_file else [])],
                         input="".join(f"{c:x}\n" for c in code_points), capture_output=True,
                         text=True, check=True)
    glyphs = {}
    for line in run.stdout.splitlines():
        fields = line.split()
        code_point = int(fields[0][2:], 16)
        if fields[1] == "none":
            continue
        advance, width, height, left, bottom = (int(f) for f in fields[1:6])
        levels = bytes.fromhex(fields[6]) if len(fields) > 6 else b""
        glyphs[code_point] = lvgl_font.Glyph(
            advance, left, bottom, [list(levels[y * width:(y + 1) * width]) for y in range(height)])
    return glyphs, warnings


ALL = "".join(c for _, _, c in gb2312_positions() if c)
SOME = ALL[:250] + ALL[682:932]
CJK_BLOCK = "".join(map(chr, range(0x4E00, 0x9FA6)))
# GBK's characters beyond GB2312, by Python's gbk codec: every seventh.
BEYOND_GB2312 = "".join(c for c in (python(bytes([lead, trail]), "gbk")
                                    for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF))
                        if c and c not in set(ALL))[::7]
MAP_OF_256 = "".join(chr(c) for c in range(0x9EA6, 0x9FA6) if (c - 0x4E00) % 3 != 2)
# (characters, size, bits a dot, formats with --compress or not, glyphs and dots that may
# differ from lv_font_conv's: FreeType's versions, as in font_lvgl.py; whether the bitmaps
# pass 1 MB; --charset).
CASES = [
    (ALL, 16, 4, [("lvgl", False), ("lvgl", True), ("lvgl-bin", False), ("lvgl-bin", True)],
     30, 40, False, "gb2312"),
    (SOME, 16, 1, [("lvgl", False), ("lvgl-bin", False)], 0, 0, False, "gb2312"),
    (SOME, 16, 2, [("lvgl", True), ("lvgl-bin", False), ("lvgl-bin", True)], 2, 4, False,
     "gb2312"),
    (SOME, 16, 8, [("lvgl", False), ("lvgl-bin", False)], 15, 30, False, "gb2312"),
    (ALL, 24, 4, [("lvgl", False), ("lvgl-bin", False)], 70, 80, True, "gb2312"),
    (CJK_BLOCK, 16, 4, [("lvgl", False), ("lvgl-bin", False)], 90, 120, True, "gbk"),
    (BEYOND_GB2312, 16, 4, [("lvgl", False), ("lvgl-bin", True)], 20, 30, False, "gbk"),
    (MAP_OF_256, 16, 4, [("lvgl", False), ("lvgl", True), ("lvgl-bin", False),
                         ("lvgl-bin", True)], 2, 4, False, "gbk"),
]
assert len(MAP_OF_256) == 171 and ord(MAP_OF_256[-1]) - ord(MAP_OF_256[0]) + 1 == 256

roots = sorted(os.path.join(SOURCES, name) for name in os.listdir(SOURCES))
with tempfile.TemporaryDirectory() as work:
    with ThreadPoolExecutor(max_workers=3) as pool:
        references = list(pool.map(lambda case: lv_font_conv(*case[:3], work), CASES))
    fonts = {}
    for number, (characters, size, bits, forms, _, _, large_format, charset) in \
            enumerate(CASES):
        for form, compress in forms:
            path = os.path.join(work, f"ours_{number}_{form}_{compress}" +
                                (".c" if form == "lvgl" else ".bin"))
            run = ours(characters, size, bits, form, compress, path, charset)
            lacking = {ord(c) for c in characters} - set(references[number])
            name = f"{form} {size} dots {bits} bits, {len(characters)} characters"
            check(f"{name}: written",
                  run.returncode == (1 if lacking else 0), run.stderr.decode()[-300:])
            says_large = "LV_FONT_FMT_TXT_LARGE" in run.stderr.decode()
            check(f"{name}: LV_FONT_FMT_TXT_LARGE named on standard error when it is needed",
                  says_large == large_format)
            fonts[number, form, compress] = path
    for root in roots:
        version = version_of(root)
        lib, conf, large = build(root, WORK)
        for number, (characters, size, bits, forms, most_glyphs, most_dots, large_format,
                     _) in enumerate(CASES):
            code_points = sorted({ord(c) for c in characters})
            for form, compress in forms:
                name = (f"LVGL {'.'.join(map(str, version))}: {form}"
                        f"{' --compress' if compress else ''}, {size} dots, {bits} bits, "
                        f"{len(characters)} characters")
                path = fonts[number, form, compress]
                if form == "lvgl":
                    got, warnings = read(root, lib, conf, large, bits, code_points, work,
                                         c_file=path, large_format=large_format)
                    if bits == 8 and version[0] == 9 and version[1] < 3:
                        check(f"{name}: refused as it compiles, naming the versions",
                              got is None and "LVGL 9.0 to 9.2" in warnings, warnings[-300:])
                        continue
                    check(f"{name}: compiles without a warning", got is not None and
                          not warnings.strip(), warnings[-600:])
                    if got is None:
                        continue
                    if large_format:
                        plain = subprocess.run(["cc", "-c", *flags(root, conf), path, "-o",
                                                os.path.join(work, "plain.o")],
                                               capture_output=True, text=True)
                        check(f"{name}: without LV_FONT_FMT_TXT_LARGE, refused as it compiles",
                              plain.returncode != 0 and "LV_FONT_FMT_TXT_LARGE" in plain.stderr,
                              plain.stderr[-300:])
                else:
                    if bits == 8 and version[0] == 9 and version[1] < 3:
                        continue
                    got, _ = read(root, lib, conf, large, bits, code_points, work,
                                  bin_file=path, large_format=large_format)
                compare(name, got, references[number], most_glyphs, most_dots, whole_dots=True)
finish()
