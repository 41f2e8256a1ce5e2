#!/usr/bin/env python3
"""The LVGL font that stays in flash (gbcode-font --reader=lvgl, gbfont_lvgl.h) read by
LVGL itself, built from its source for each version a product uses (8.3.11, 9.0, 9.2,
9.3, 9.5 and the newest): lvgl_flash.c compiled with the headers --reader writes and no
warning, the
image read from its file through gbfont.h's callback. Every glyph LVGL hands over
through lv_font_get_glyph_dsc and lv_font_get_glyph_bitmap is --format=text's glyph, its
box that of the glyph's ink in its cell and placed by the image's baseline, over all of
GB2312 from AR PL UMing's 16-dot strike, in cells and coded (--compress), and from
WenQuanYi's 12-dot font coded; and AR PL UMing's outlines at 24 dots, 4 bits a dot, in
pages, inverted, their levels those of --format=text's shades. A screen of text that an
lv_label draws in the flash font is, pixel for pixel, the screen it draws in LVGL's
binary font of the same glyphs (--format=lvgl-bin, through lv_font_load or
lv_binfont_create), the line's height and baseline made the same; the heap each holds
after drawing it is printed, for docs/benchmarks.md.

LVGL's sources come from GBCODE_LVGL_SOURCES, a folder of source trees, one a version
(tools/lvgl-sources.sh lays them out); without it, or without the fonts, the test is
skipped (77). LVGL is built once into WORK and kept there.

Usage: font_lvgl_flash.py PROGRAM WORK
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from lvgl_build import build, flags, version_of  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import gb2312_positions  # noqa: E402

PROGRAM, WORK = sys.argv[1:3]
HERE = os.path.dirname(os.path.abspath(__file__))
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
WENQUANYI = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf"
SOURCES = os.environ.get("GBCODE_LVGL_SOURCES", "")
if not SOURCES or not os.path.isdir(SOURCES):
    print("skipped: no LVGL sources: GBCODE_LVGL_SOURCES names no folder of LVGL source trees "
          "(tools/lvgl-sources.sh lays them out); no package of the setup holds them")
    sys.exit(77)
for path in (UMING, WENQUANYI):
    if not os.path.exists(path):
        print(f"skipped: {path} is not installed")
        sys.exit(77)

ALL = "".join(c for _, _, c in gb2312_positions() if c)
SOME = ALL[:200] + ALL[682:982]
SHADES = " ░▒▓█"


def run(arguments):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def text_glyphs(arguments):
    """--format=text's glyphs: {code point: rows of dots, a level or shade each}."""
    _, text, _ = run([*arguments, "--format=text"])
    glyphs = {}
    for block in text.decode().split("\n\n"):
        lines = block.removeprefix("\n").removesuffix("\n").split("\n")
        glyphs[int(lines[0].split(" ")[3][2:], 16)] = lines[1:]
    return glyphs


def expected_glyph(rows, ascent, bits):
    """What LVGL should hand over of a cell drawn by --format=text: (advance, box, offsets,
    the box's dots as --format=text's characters)."""
    ink = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c not in "· "]
    width = len(rows[0])
    if not ink:
        return (width, 0, 0, 0, 0, [])
    x0, x1 = min(x for x, _ in ink), max(x for x, _ in ink)
    y0, y1 = min(y for _, y in ink), max(y for _, y in ink)
    return (width, x1 - x0 + 1, y1 - y0 + 1, x0, ascent - y1 - 1,
            [row[x0:x1 + 1] for row in rows[y0:y1 + 1]])


def drawn(fields, bits):
    """A line of lvgl_flash's or lvgl_read's glyphs as expected_glyph has it."""
    advance, width, height, left, bottom = (int(f) for f in fields[1:6])
    levels = bytes.fromhex(fields[6]) if len(fields) > 6 else b""
    most = (1 << bits) - 1
    as_text = (lambda level: "█" if level else "·") if bits == 1 else (
        lambda level: SHADES[(level * 4 + most // 2) // most])
    rows = ["".join(as_text(levels[y * width + x]) for x in range(width)) for y in range(height)]
    return (advance, width, height, left, bottom, rows)


def in_cell(glyph, width, height, ascent):
    """The cell's rows of a glyph LVGL handed over, its box put back where its offsets say."""
    _, box_width, box_height, left, bottom, rows = glyph
    cell = [[" "] * width for _ in range(height)]
    top = ascent - bottom - box_height
    for y in range(box_height):
        for x in range(box_width):
            cell[top + y][left + x] = rows[y][x]
    return ["".join(row) for row in cell]


def same(got, expected, bits, ascent, height):
    """At 1 bit, the same advance, box, offsets and dots; with levels, the same advance and
    the same shades in the cell, where --format=text draws the faintest levels blank."""
    if got is None or bits == 1:
        return got == expected
    return got[0] == expected[0] and (in_cell(got, expected[0], height, ascent) ==
                                      in_cell(expected, expected[0], height, ascent))


def read_lines(binary, arguments, code_points):
    done = subprocess.run([binary, *arguments], input="".join(f"{c:x}\n" for c in code_points),
                          capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines(), done.stderr


work = tempfile.mkdtemp()
# The headers as the program writes them for a firmware.
READER = os.path.join(work, "reader")
os.makedirs(READER)
for word, header in (("gbfont", "gbfont.h"), ("lvgl", "gbfont_lvgl.h")):
    with open(os.path.join(READER, header), "wb") as f:
        f.write(run([f"--reader={word}"])[1])
# (name, the program's arguments, characters, bits a dot)
CASES = [
    ("AR PL UMing's 16-dot strike", ["--font=" + UMING, "--size=16"], ALL, 1),
    ("AR PL UMing's 16-dot strike, coded", ["--font=" + UMING, "--size=16", "--compress"], ALL,
     1),
    ("WenQuanYi at 12 dots, coded", ["--font=" + WENQUANYI, "--size=12", "--compress"], ALL, 1),
    ("AR PL UMing at 24 dots, 4 bits, pages, inverted",
     ["--font=" + UMING, "--size=24", "--bpp=4", "--scan=pages", "--bit-order=lsb", "--invert"],
     SOME, 4),
]
images = []
for number, (name, arguments, characters, bits) in enumerate(CASES):
    path = os.path.join(work, f"font{number}.img")
    glyph_source = [a for a in arguments if a != "--compress"]
    _, _, stderr = run([*arguments, "--format=image", "--unicode-index", characters, "-o",
                        path])
    # The glyphs whose cell cut off some of their ink, which a drawn font holds whole.
    cut = {line.split(" ")[1] for line in stderr.splitlines() if ": lost " in line}
    with open(path, "rb") as f:
        header = f.read(12)
    height, ascent = header[7], header[11]
    # --invert inverts the text's drawing too: the text of the glyphs as they are.
    text = text_glyphs([*[a for a in glyph_source
                          if not a.startswith(("--scan", "--bit", "--invert"))], characters])
    images.append((name, path, bits, ascent, height,
                   {c: expected_glyph(rows, ascent, bits) for c, rows in text.items()}, cut))

# The whole font of AR PL UMing's strike as LVGL's binary font, and a screen of its text.
SCREEN = ALL[1000:1400]
with open(os.path.join(work, "screen.txt"), "w", encoding="utf-8") as f:
    f.write(SCREEN)
binary_font = os.path.join(work, "font.bin")
status, _, stderr = run(["--font=" + UMING, "--size=16", "--format=lvgl-bin", ALL, "-o",
                         binary_font])
check("the binary font of GB2312: written", status == 1 and "U+FFE3" in stderr, stderr[-300:])
screen_image = images[0][1]
line = f"{images[0][4]},{images[0][4] - images[0][3]}"

roots = sorted(os.path.join(SOURCES, name) for name in os.listdir(SOURCES))
for root in roots:
    version = ".".join(map(str, version_of(root)))
    lib, conf, _ = build(root, WORK)
    programs = {}
    for program, source in (("lvgl_flash", "lvgl_flash.c"), ("lvgl_read", "lvgl_read.c")):
        binary = os.path.join(work, f"{program}-{version}")
        compiled = subprocess.run(["cc", "-O1", "-Wall", "-Wextra", *flags(root, conf), "-I",
                                   READER, "-DGBCODE_PLAIN", os.path.join(HERE, source), lib,
                                   "-lm", "-lpthread", "-o", binary],
                                  capture_output=True, text=True)
        programs[program] = binary if compiled.returncode == 0 else None
        if program == "lvgl_flash":
            check(f"LVGL {version}: gbfont_lvgl.h compiles with -Wall -Wextra, no warning",
                  compiled.returncode == 0 and not compiled.stderr.strip(),
                  compiled.stderr[-600:])
    if None in programs.values():
        continue
    for name, path, bits, ascent, height, expected, _ in images:
        code_points = sorted(expected) + [0x41, 0x570B]  # A and 國, which it lacks
        status, lines, stderr = read_lines(programs["lvgl_flash"], ["glyphs", path], code_points)
        got = {}
        for entry in lines:
            fields = entry.split()
            if fields[1] != "none":
                got[int(fields[0][2:], 16)] = drawn(fields, bits)
        wrong = [chr(c) for c in expected
                 if not same(got.get(c), expected[c], bits, ascent, height)]
        check(f"LVGL {version}, {name}: all {len(expected)} glyphs those of --format=text, "
              "none for a character the image lacks",
              status == 0 and not wrong and set(got) == set(expected),
              (status, stderr[-300:], "".join(wrong[:30]), len(got)))
    # The binary font's glyphs, as LVGL reads them: the same, but for their place.
    flash = {}
    for program, arguments in (("lvgl_flash", ["glyphs", screen_image]),
                               ("lvgl_read", ["1", binary_font])):
        _, lines, _ = read_lines(programs[program], arguments, sorted(images[0][5]))
        flash[program] = {entry.split()[0]: drawn(entry.split(), 1) for entry in lines}
    differing = [c for c in flash["lvgl_read"]
                 if flash["lvgl_read"][c] != flash["lvgl_flash"].get(c)]
    check(f"LVGL {version}: the flash font's glyphs those of the binary font of the same "
          "characters, but those whose cell cut some ink off", set(differing) == images[0][6],
          (differing[:10], images[0][6]))
    screens = {}
    for font in (screen_image, binary_font):
        done = subprocess.run([programs["lvgl_flash"], "screen", font,
                               os.path.join(work, "screen.txt"), line],
                              capture_output=True, text=True)
        screens[font] = dict(entry.split() for entry in done.stdout.splitlines())
        check(f"LVGL {version}: a screen drawn in {os.path.basename(font)}",
              done.returncode == 0 and "pixels" in screens[font], done.stderr[-300:])
    if all("pixels" in s for s in screens.values()):
        ours, theirs = screens[screen_image], screens[binary_font]
        check(f"LVGL {version}: the screen in the flash font, pixel for pixel that in the "
              "binary font", ours["pixels"] == theirs["pixels"], (ours, theirs))
        print(f"LVGL {version}: a screen of {len(SCREEN)} characters in all of GB2312: heap "
              f"held after drawing it {ours['heap']} bytes with the flash font (and "
              f"{ours['state']} of its state outside the heap), {theirs['heap']} with the "
              "binary font")
finish()
