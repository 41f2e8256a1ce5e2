#!/usr/bin/env python3
"""gbcode-font's --ascii: the 95 printable ASCII characters in cells half as wide. From
GNU Unifont's PCF font (xfonts-unifont) every one equals its 8 x 16 bitmap in the .hex
source (unifont), in the ASC16 file written beside HZK16; from WenQuanYi's bitmap fonts
(xfonts-wqy) every one is the font's own as pcf2bdf reads it, moved by one shift whose
baseline is the ideographs', but for the dots beyond the cell, each named. The ASC16 file
read back with --hzk and --asc; the C format's ASCII array compiled alone with -pedantic
-Werror; the image of the ASCII glyphs beside the image read by gbfont.h (read_image.c);
the runs refused, and -o leaving no file of a run that fails.

Usage: font_ascii.py PROGRAM SOURCE_DIR
Skipped (77) when Unifont's PCF font or .hex source is not installed.
"""
import collections
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import lvgl_font  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import UNIFONT_PCF, pcf_glyphs, unifont_hzk16, unifont_installed  # noqa: E402
from reference import _unifont_bitmaps as unifont_bitmaps  # noqa: E402

PROGRAM, SOURCE = sys.argv[1:3]
if not unifont_installed():
    print("skipped: Unifont's PCF font or .hex source is not installed")
    sys.exit(77)
FONT = "--font=" + UNIFONT_PCF
work = tempfile.mkdtemp()
PRINTABLE = [chr(code) for code in range(0x20, 0x7F)]


def run(arguments, stdin=b""):
    done = subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True, check=False,
                          env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def folder(name):
    path = os.path.join(work, name)
    os.makedirs(path)
    return path


# Unifont, --all: HZK16 as before and ASC16 beside it, 256 glyphs of 16 bytes by their byte.
unifont = folder("unifont")
status, out, err = run([FONT, "--ascii", "--all", "--format=bin", "-o",
                        os.path.join(unifont, "HZK16")])
check("Unifont: HZK16 and ASC16, nothing said", (status, out, err) == (0, b"", ""),
      (status, err))
check("Unifont: the two files alone", sorted(os.listdir(unifont)) == ["ASC16", "HZK16"],
      os.listdir(unifont))
with open(os.path.join(unifont, "HZK16"), "rb") as f:
    check("Unifont: HZK16 unchanged by --ascii", f.read() == unifont_hzk16())
with open(os.path.join(unifont, "ASC16"), "rb") as f:
    asc16 = f.read()
check("Unifont: ASC16 of 4096 bytes", len(asc16) == 4096, len(asc16))
expected = b"".join(unifont_bitmaps()[code] if 0x20 <= code <= 0x7E else bytes(16)
                    for code in range(256))
differing = [chr(code) for code in range(256) if asc16[code * 16:code * 16 + 16] !=
             expected[code * 16:code * 16 + 16]]
check("Unifont: every printable glyph the .hex source's, the other bytes' empty",
      not differing, differing)
# A, g and ~ of unifont.hex, written out.
for character, rows in [("A", "0000000018242442427E424242420000"),
                        ("g", "0000000000023A44444438203C42423C"),
                        ("~", "00000031494600000000000000000000")]:
    code = ord(character)
    check(f"ASC16: {character} at byte {code * 16}", asc16[code * 16:code * 16 + 16].hex().upper()
          == rows, asc16[code * 16:code * 16 + 16].hex())

# The same files read back: --hzk with --asc, and the text format drawing A half wide.
again = folder("again")
status, out, err = run(["--hzk=" + os.path.join(unifont, "HZK16"), "--size=16",
                        "--asc=" + os.path.join(unifont, "ASC16"), "--ascii", "--all",
                        "--format=bin", "-o", os.path.join(again, "HZK16")])
with open(os.path.join(again, "ASC16"), "rb") as f:
    check("--hzk and --asc: ASC16 read back whole", (status, err, f.read()) == (0, "", asc16),
          (status, err))
status, out, err = run(["--hzk=" + os.path.join(unifont, "HZK16"), "--size=16",
                        "--asc=" + os.path.join(unifont, "ASC16"), "--ascii", "--format=text",
                        "一"])
drawn = out.decode().split("\n\n")
check("text: 一, then the 95 ASCII characters", (status, err, len(drawn)) == (0, "", 96),
      (status, err, len(drawn)))
check("text: A drawn 8 x 16 under its byte", drawn[0x41 - 0x20 + 1] == (
    "A 41 U+0041\n" "········\n" "········\n" "········\n" "········\n"
    "···██···\n" "··█··█··\n" "··█··█··\n" "·█····█·\n" "·█····█·\n" "·██████·\n"
    "·█····█·\n" "·█····█·\n" "·█····█·\n" "·█····█·\n" "········\n" "········"),
      drawn[0x41 - 0x20 + 1])

# BDF: the ASCII glyphs in the same font, half as wide.
status, out, err = run([FONT, "--ascii", "--format=bdf", "一"])
bdf = out.decode()
check("bdf: CHARS 96", (status, "\nCHARS 96\n" in bdf) == (0, True), status)
check("bdf: A 8 dots wide in the 16 x 16 box", "STARTCHAR uni0041\nENCODING 65\nSWIDTH 500 0\n"
      "DWIDTH 8 0\nBBX 8 16 0 -2\nBITMAP\n00\n00\n00\n00\n18\n24\n24\n42\n42\n7E\n42\n42\n42\n"
      "42\n00\n00\nENDCHAR\n" in bdf and "FONTBOUNDINGBOX 16 16 0 -2\n" in bdf)

# LVGL: the ASCII characters more glyphs of the map, each Unifont's cropped to its ink,
# advancing by 8 dots.
status, out, err = run([FONT, "--ascii", "--format=lvgl", "一"])
glyphs, _, _, _ = lvgl_font.read(out.decode())
differing = []
for character in PRINTABLE:
    rows = unifont_bitmaps()[ord(character)]
    own = lvgl_font.Glyph(8 * 16, 0, 0, [[row >> (7 - x) & 1 for x in range(8)] for row in rows])
    made = glyphs.get(ord(character))
    if made is None or made.advance16 != 128 or made.cropped().rows != own.cropped().rows:
        differing.append(character)
check("lvgl: 一 and the 95 ASCII glyphs, each Unifont's, 8 dots on",
      (status, err, len(glyphs), differing) == (0, "", 96, []), (status, err, differing))

# image: font.img and the image of the ASCII glyphs, font-ascii.img, each read by
# gbfont.h, the ASCII characters by their UTF-8 and by their codes, their bytes.
images = folder("image")
status, out, err = run([FONT, "--ascii", "--format=image", "--unicode-index", "-o",
                        os.path.join(images, "font.img"), "一"])
check("image: font.img and font-ascii.img", (status, err, sorted(os.listdir(images))) ==
      (0, "", ["font-ascii.img", "font.img"]), (status, err, os.listdir(images)))
reader = os.path.join(work, "read_image")
compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic",
                           "-I", os.path.join(SOURCE, "font", "reader"), "-o", reader,
                           os.path.join(SOURCE, "tests", "font", "read_image.c")],
                          capture_output=True, text=True, check=False)
check("image: the reader compiles", compiled.returncode == 0, compiled.stderr)


def drawn_rows(character):
    return ["".join("█" if row >> (7 - x) & 1 else "·" for x in range(8))
            for row in unifont_bitmaps()[ord(character)]]


for label, arguments, characters in [
        ("by UTF-8", ["".join(PRINTABLE)], PRINTABLE),
        ("by code", ["--codes", "20", "41", "67", "7E"], [" ", "A", "g", "~"])]:
    read = subprocess.run([reader, os.path.join(images, "font-ascii.img"), *arguments],
                          capture_output=True, text=True, check=False).stdout
    expected = "".join("ok\n" + "".join(row + "\n" for row in drawn_rows(character))
                       for character in characters)
    check(f"image: the ASCII glyphs read {label}, Unifont's 8 x 16", read == expected,
          read[:400])
read = subprocess.run([reader, os.path.join(images, "font.img"), "一A"], capture_output=True,
                      text=True, check=False).stdout
check("image: font.img holds 一 alone", read.startswith("ok\n") and read.endswith("not found\n"),
      read)

# C: the ASCII array alone used, by a file that defines the data; a text of ASCII alone.
c_folder = folder("c")
for label, texts in [("ASCII alone", ["AB"]), ("with GB2312 glyphs", ["一丁"])]:
    status, header, err = run([FONT, "--ascii", "--name=lcd", *texts])
    with open(os.path.join(c_folder, "lcd.h"), "wb") as f:
        f.write(header)
    with open(os.path.join(c_folder, "main.c"), "w", encoding="ascii") as f:
        f.write('#define LCD_DEFINE_DATA\n#include "lcd.h"\n#include <stdio.h>\n'
                "int main(void) {\n    const unsigned char* glyph = "
                "lcd_ascii_glyphs['g' - LCD_ASCII_FIRST];\n    int i;\n"
                "    for (i = 0; i < LCD_ASCII_GLYPH_BYTES; ++i) {\n"
                '        printf("%02X", glyph[i]);\n    }\n'
                '    printf(" %d %d %d\\n", LCD_ASCII_WIDTH, LCD_ASCII_COUNT, LCD_HEIGHT);\n'
                "    return 0;\n}\n")
    binary = os.path.join(c_folder, "main")
    compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic",
                               "-o", binary, os.path.join(c_folder, "main.c")],
                              capture_output=True, text=True)
    check(f"C, {label}: compiles with -Wall -Wextra -Werror -pedantic",
          status == 0 and compiled.returncode == 0, err + compiled.stderr)
    if compiled.returncode == 0:
        printed = subprocess.run([binary], capture_output=True, text=True).stdout
        check(f"C, {label}: g at its code - 0x20, 8 x 16, 95 of them",
              printed == "0000000000023A44444438203C42423C 8 95 16\n", printed)

# Refused, one line, exit 2, nothing written.
hzk = os.path.join(unifont, "HZK16")
for label, arguments, message in [
    ("--hzk without --asc", ["--hzk=" + hzk, "--ascii", "一"],
     "--ascii: expected --asc=FILE too with --hzk, whose file has no ASCII glyphs"),
    ("--asc without --ascii", ["--hzk=" + hzk, "--asc=" + hzk, "一"],
     f"--asc={hzk}: expected --hzk=FILE and --ascii too"),
    ("bin without -o", [FONT, "--ascii", "--format=bin", "一"],
     "--ascii: expected -o FILE too with --format=bin and image, beside which the file of "
     "the ASCII glyphs goes"),
    ("png", [FONT, "--ascii", "--format=png", "一"],
     "--ascii: expected --format=c, bin, text, bdf, image or lvgl with it"),
    ("an --asc file of no known size", ["--hzk=" + hzk, "--size=16", "--asc=" + hzk, "--ascii", "一"],
     f"--asc={hzk}: 261696 bytes, expected 128 or 256 glyphs of 8 x 16 dots, 16 bytes each"),
]:
    check(f"refused: {label}", run(arguments) == (2, b"", "gbcode-font: " + message + "\n"),
          run(arguments))

# -o: a run that fails leaves no file, whole or half: the ASC file cannot be made (a folder
# of its name), so HZK16 is not made either.
blocked = folder("blocked")
os.makedirs(os.path.join(blocked, "ASC16"))
status, out, err = run([FONT, "--ascii", "--format=bin", "-o", os.path.join(blocked, "HZK16"),
                        "一"])
check("-o: a failed run leaves no HZK16 and no temporary file",
      status == 2 and os.listdir(blocked) == ["ASC16"], (status, err, os.listdir(blocked)))

# WenQuanYi's proportional ASCII glyphs in half cells: each the font's, moved by one shift
# with the ideographs' baseline (font_wenquanyi.py), but for what the cell cuts off, named.
WQY = {"9pt": (12, 11), "12pt": (16, 14)}
for name, (size, baseline) in WQY.items():
    path = f"/usr/share/fonts/X11/misc/wenquanyi_{name}.pcf"
    if shutil.which("pcf2bdf") is None or not os.path.exists(path):
        print(f"skipped: wenquanyi_{name}.pcf (xfonts-wqy) or pcf2bdf")
        continue
    _, glyphs = pcf_glyphs(path, PRINTABLE)
    out_folder = folder(name)
    status, _, err = run(["--font=" + path, f"--size={size}", "--ascii", "--format=bin", "-o",
                          os.path.join(out_folder, "HZK"), "啊"])
    with open(os.path.join(out_folder, f"ASC{size}"), "rb") as f:
        asc = f.read()
    width, stride = size // 2, (size // 2 + 7) // 8
    made = {}
    for character in PRINTABLE:
        glyph = asc[ord(character) * stride * size:(ord(character) + 1) * stride * size]
        made[character] = {(byte % stride * 8 + x, byte // stride) for byte, value in
                           enumerate(glyph) for x in range(8) if value >> (7 - x) & 1}
    shifts = collections.Counter(
        (min(x for x, _ in made[c]) - min(x for x, _ in glyphs[c]),
         min(y for _, y in made[c]) - min(y for _, y in glyphs[c]))
        for c in PRINTABLE if made[c] and glyphs.get(c))
    dx, dy = shifts.most_common(1)[0][0]
    differing = []
    named = []
    for character in PRINTABLE:
        moved = {(x + dx, y + dy) for x, y in glyphs[character]}
        inside = {(x, y) for x, y in moved if 0 <= x < width and 0 <= y < size}
        if made[character] != inside:
            differing.append(character)
        if moved != inside:
            lost = [(max(0, -min(y for _, y in moved)), "row", "above the cell"),
                    (max(0, max(y for _, y in moved) - size + 1), "row", "below the cell"),
                    (max(0, -min(x for x, _ in moved)), "column", "left of the cell"),
                    (max(0, max(x for x, _ in moved) - width + 1), "column", "right of the cell")]
            named.append(f"gbcode-font: U+{ord(character):04X} {character} "
                         f"({ord(character):02X}): lost " +
                         ", ".join(f"{n} {unit}{'' if n == 1 else 's'} {where}"
                                   for n, unit, where in lost if n))
    label = f"wenquanyi_{name}.pcf"
    check(f"{label}: every ASCII glyph the font's own, moved by ({dx}, {dy})", not differing,
          differing)
    check(f"{label}: on the ideographs' baseline, row {baseline}", dy == baseline, dy)
    check(f"{label}: each glyph cut off named with what it lost, nothing else, exit 1",
          (status, err.splitlines()) == (1 if named else 0, named),
          (status, set(err.splitlines()) ^ set(named)))
    print(f"{label}: 95 glyphs compared, moved by ({dx}, {dy}), {len(named)} cut off")
finish()
