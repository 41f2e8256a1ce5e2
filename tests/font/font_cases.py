#!/usr/bin/env python3
"""gbcode-font run as a user runs it, from GNU Unifont's PCF font (xfonts-unifont): the
layouts reaching the bytes, the characters of a text and of standard input, characters
left out, every kind of bad input, --help, an HZK file written with --all and read back
with --hzk, its offsets against gbcode-lookup's, the BDF format read back by FreeType, and
the C format compiled and searched by a small C program. The glyphs expected are written
out here or drawn by Unifont's .hex source (unifont), never taken from the program.

Usage: font_cases.py PROGRAM LOOKUP_PROGRAM VERSION
Skipped (77) when Unifont's PCF font or .hex source is not installed.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import UNIFONT_PCF, unifont_hzk16, unifont_installed, unifont_rows  # noqa: E402

PROGRAM, LOOKUP, VERSION = sys.argv[1:4]
if not unifont_installed():
    print("skipped: Unifont's PCF font or .hex source is not installed")
    sys.exit(77)
FONT = "--font=" + UNIFONT_PCF
work = tempfile.mkdtemp()


def run(arguments, stdin=b""):
    done = subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True, check=False,
                          env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def error(message):
    return "gbcode-font: " + message + "\n"


def work_file(name, content):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(content)
    return path


# 一, U+4E00 (5027): the row of 15 dots 7 rows down.
YI_ROWS = bytes(14) + b"\xff\xfe" + bytes(16)
# 丁, U+4E01 (2201): the bar of 13 dots on row 1, the stroke down column 7 ending in a hook.
DING_ROWS = b"\x00\x00\x7f\xfc" + b"\x01\x00" * 12 + b"\x05\x00\x02\x00"
NOT_A_FONT = work_file("not-a-font.ttf", b"no font\n")
HZK_SHORT = work_file("short.hzk", bytes(100))

# (name, arguments, standard input, exit status, standard output, standard error)
CASES = [
    ("rows, msb first: an HZK glyph", [FONT, "--format=bin", "一"], b"", 0, YI_ROWS, ""),
    ("columns, inverted", [FONT, "--format=bin", "--scan=columns", "--invert", "一"], b"", 0,
     b"\xfe\xff" * 15 + b"\xff\xff", ""),
    ("pages, lsb first, as SSD1306 takes them",
     [FONT, "--format=bin", "--scan=pages", "--bit-order=lsb", "一"], b"", 0,
     b"\x80" * 15 + bytes(17), ""),
    ("each character once, blanks skipped, in the order of the internal codes",
     [FONT, "--format=bin", "一 \t一", "\r\n丁一"], b"", 0,
     DING_ROWS + YI_ROWS, ""),
    ("standard input", [FONT, "--format=bin"], "一\n一\n".encode(), 0, YI_ROWS, ""),
    ("a character outside GB2312 is named and left out, status 1",
     [FONT, "--format=bin", "國一\x1b"], b"", 1, YI_ROWS,
     error("U+570B 國 is not in GB2312") + error("U+001B is not in GB2312")),
    ("--version", ["--version"], b"", 0, f"gbcode-font {VERSION}\n".encode(), ""),
    # Bad input: one line naming it, nothing on standard output, status 2.
    ("an unknown option", [FONT, "--colour"], b"", 2, b"",
     error("--colour: unknown option; see gbcode-font --help")),
    ("no source", ["一"], b"", 2, b"",
     error("expected --font=FILE or --hzk=FILE, where the glyphs come from")),
    ("two sources", [FONT, "--hzk=x", "一"], b"", 2, b"",
     error("--hzk=x: expected one of --font and --hzk, once")),
    *[(f"size {size} out of range", [FONT, f"--size={size}", "一"], b"", 2, b"",
       error(f"--size={size}: expected --size=N or --size=WxH, each 8 to 64"))
      for size in ["7", "65", "16x7", "x16", "16x", "sixteen", "0016x7"]],
    ("a size with leading zeros", [FONT, "--format=bin", "--size=016", "一"], b"", 0, YI_ROWS, ""),
    ("an empty size", [FONT, "--size=", "一"], b"", 2, b"", error("--size=: expected --size=N")),
    ("an option without its value", [FONT, "一", "--format"], b"", 2, b"",
     error("--format: expected --format=c, bin, text, bdf, image, png, lvgl, lvgl-bin, u8g2 "
           "or u8g2-bin")),
    ("a value for an option that takes none", [FONT, "--all=yes"], b"", 2, b"",
     error("--all=yes: --all takes no value")),
    ("--help with more", ["--help", FONT], b"", 2, b"", error("--help: expected alone")),
    ("a size the font has neither a strike nor outlines for", [FONT, "--size=24", "一"], b"", 2,
     b"", error(f"{FONT}: no outlines and no strike of 24 x 24 dots (its strikes: 16 x 16)")),
    ("a font FreeType cannot open", ["--font=" + NOT_A_FONT, "一"], b"", 2, b"",
     error(f"--font={NOT_A_FONT}: not a font FreeType can read")),
    ("a font that is not there", ["--font=/nonexistent.ttf", "一"], b"", 2, b"",
     error("--font=/nonexistent.ttf: cannot be read: No such file or directory")),
    ("an HZK file that is not there", ["--hzk=/nonexistent", "--size=16", "一"], b"", 2, b"",
     error("--hzk=/nonexistent: cannot be read: No such file or directory")),
    ("an HZK file that is a folder", ["--hzk=" + work, "--size=16", "一"], b"", 2, b"",
     error(f"--hzk={work}: cannot be read: Is a directory")),
    ("a font that is a folder", ["--font=" + work, "一"], b"", 2, b"",
     error(f"--font={work}: cannot be read: Is a directory")),
    ("an HZK file of no whole number of glyphs", ["--hzk=" + HZK_SHORT, "--size=16", "一"], b"",
     2, b"", error(f"--hzk={HZK_SHORT}: 100 bytes, expected a whole number of 16 x 16 glyphs "
                   "of 32 bytes, 1 to 8836 of them from area 1")),
    ("an HZK file without its size", ["--hzk=" + HZK_SHORT, "一"], b"", 2, b"",
     error(f"--hzk={HZK_SHORT}: expected --size too, that of its glyphs")),
    ("an area out of range", [FONT, "--first-area=88", "--all"], b"", 2, b"",
     error("--first-area=88: expected --first-area=AA, an area 01 to 87")),
    ("a name that is no C identifier", [FONT, "--name=9lives", "一"], b"", 2, b"",
     error("--name=9lives: expected --name=PREFIX, a C identifier that is no C or C++ keyword "
           "nor one of LVGL's names")),
    ("an unknown format", [FONT, "--format=svg", "一"], b"", 2, b"",
     error("--format=svg: expected --format=c, bin, text, bdf, image, png, lvgl, lvgl-bin, "
           "u8g2 or u8g2-bin")),
    ("a Unicode table without an image", [FONT, "--unicode-index", "--format=bin", "一"], b"", 2,
     b"", error("--unicode-index: expected --format=image with it")),
    *[("the reader with more", ["--reader", *more], b"", 2, b"",
       error("--reader: expected alone, or with -o FILE"))
      for more in [[FONT], ["-o", "gbfont.h", "一"], ["--output=gbfont.h", "--all"]]],
    ("an unknown reader", ["--reader=u8g2"], b"", 2, b"",
     error("--reader=u8g2: expected --reader=gbfont or lvgl")),
    ("coded glyphs of levels", [FONT, "--format=image", "--compress", "--bpp=2", "一"], b"", 2,
     b"", error("--compress: expected --bpp=1 with --format=image, whose glyphs are coded at 1 "
                "bit a dot")),
    ("a face the font does not have, its faces listed", [FONT, "--face=1", "一"], b"", 2, b"",
     error("--face=1: no such face; the font's faces: 0 Unifont Sans-Serif")),
    ("a face by a name the font does not have", [FONT, "--face=Noto Sans CJK SC", "一"], b"", 2,
     b"", error("--face=Noto Sans CJK SC: no such face; the font's faces: 0 Unifont Sans-Serif")),
    ("bits a dot out of the four", [FONT, "--bpp=3", "一"], b"", 2, b"",
     error("--bpp=3: expected --bpp=1, 2, 4 or 8")),
    ("an unknown hinting", [FONT, "--hinting=strong", "一"], b"", 2, b"",
     error("--hinting=strong: expected --hinting=none, light, normal or auto")),
    ("a scan with the LVGL format, which fixes it", [FONT, "--format=lvgl", "--scan=pages", "一"],
     b"", 2, b"", error("--scan=pages: expected no --scan, --bit-order or --invert with "
                        "--format=lvgl and lvgl-bin, whose layout LVGL fixes")),
    ("a bit order with the LVGL format", [FONT, "--bit-order=lsb", "--format=lvgl", "一"], b"", 2,
     b"", error("--bit-order=lsb: expected no --scan, --bit-order or --invert with "
                "--format=lvgl and lvgl-bin, whose layout LVGL fixes")),
    ("a scan with the u8g2 format, which fixes it", [FONT, "--format=u8g2", "--invert", "一"],
     b"", 2, b"", error("--invert: expected no --scan, --bit-order or --invert with "
                        "--format=u8g2 and u8g2-bin, whose layout u8g2 fixes")),
    ("levels of ink in a u8g2 font", [FONT, "--format=u8g2-bin", "--bpp=4", "一"], b"", 2, b"",
     error("--bpp=4: expected 1 bit a dot with --format=u8g2 and u8g2-bin")),
    *[(f"--split={value}", [FONT, "--format=u8g2", f"--split={value}", "一"], b"", 2, b"",
       error(f"--split={value}: expected --split=BYTES, a number of bytes, or of K"))
      for value in ["0", "K", "32M", "1234567890"]],
    ("--split without the C format", [FONT, "--format=u8g2-bin", "--split=32K", "一"], b"", 2, b"",
     error("--split=32K: expected --format=u8g2 too, whose C arrays have a limit; a u8g2-bin "
           "font has none")),
    ("a limit no font of a glyph fits", [FONT, "--format=u8g2", "--split=30", "一"], b"", 2, b"",
     error("--split=30: a font of one of the glyphs takes 37 bytes")),
    ("an unknown scan", [FONT, "--scan=diagonal", "一"], b"", 2, b"",
     error("--scan=diagonal: expected --scan=rows, columns or pages")),
    ("an unknown bit order", [FONT, "--bit-order=big", "一"], b"", 2, b"",
     error("--bit-order=big: expected --bit-order=msb or lsb")),
    ("text with --all", [FONT, "--all", "一"], b"", 2, b"", error("一: expected no text with --all")),
    ("invalid UTF-8 in an argument", [FONT, "一\udcff"], b"", 2, b"",
     error("argument 2: expected UTF-8, invalid at byte offset 3")),
    ("invalid UTF-8 on standard input", [FONT], "一一".encode() + b"\xe4\xb8", 2, b"",
     error("standard input:1:3: expected UTF-8 text (byte offset 6)")),
    ("invalid UTF-8 on standard input, in the middle", [FONT], b"\x80\xe4\xb8\x80", 2, b"",
     error("standard input:1:1: expected UTF-8 text (byte offset 0)")),
]

for name, arguments, stdin, status, stdout, stderr in CASES:
    # A lone surrogate escape stands for a byte that is no UTF-8.
    got = run([a.encode("utf-8", "surrogateescape") for a in arguments], stdin)
    check(name, got[0] == status and (stdout is None or got[1] == stdout) and
          (stderr is None or got[2] == stderr), repr(got)[:600])

# --help: the usage, and every option the cases above give the program, each with its text.
status, help_text, stderr = run(["--help"])
help_text = help_text.decode()
check("--help: the usage first, on a screen", status == 0 and stderr == "" and help_text.startswith(
    "Usage: gbcode-font --font=FILE|--hzk=FILE [OPTION...] [TEXT...]\n")
    and len(help_text.splitlines()) <= 40, help_text[:200])
listed = re.findall(r"^  (?:-[a-z], |    )(--[a-z-]+)(?:\[?=[A-Z|]+\]?)?  ", help_text,
                    re.MULTILINE)
check("--help lists every option", sorted(listed) == sorted(
    ["--font", "--hzk", "--hzk-scan", "--hzk-bit-order", "--size", "--first-area", "--chars-from",
     "--include", "--input-charset", "--set", "--charset", "--all", "--scan", "--bit-order",
     "--invert", "--format", "--output", "--name", "--compress", "--split", "--unicode-index",
     "--reader", "--face", "--list-faces", "--bpp", "--hinting", "--ascii", "--asc", "--help",
     "--version"]),
     listed)
check("--help says what an option does",
      "      --invert                 lit dots 0 and the others 1, in every format\n" in help_text)

# An HZK file: written by --all, read back by --hzk, its offsets those of gbcode-lookup.
UNIFONT_HZK16 = unifont_hzk16()
status, hzk16, _ = run([FONT, "--all", "--format=bin"])
check("--all: an HZK16 file of 261,696 bytes, Unifont's glyphs",
      status == 0 and len(hzk16) == 261696 and hzk16 == UNIFONT_HZK16)
hzk16_path = work_file("HZK16", hzk16)
check("--hzk reads back every glyph --all wrote",
      run(["--hzk=" + hzk16_path, "--size=16", "--all", "--format=bin"]) == (0, UNIFONT_HZK16, ""))
# At 4 bits a dot, each of the file's bits becomes a full level, 0xF, or none.
FULL_LEVELS = {byte: bytes(((0xF0 if byte >> (7 - 2 * i) & 1 else 0) |
                            (0x0F if byte >> (6 - 2 * i) & 1 else 0)) for i in range(4))
               for byte in range(256)}
check("--hzk at --bpp=4: every dot of every glyph at the full level",
      run(["--hzk=" + hzk16_path, "--size=16", "--all", "--bpp=4", "--format=bin"]) ==
      (0, b"".join(FULL_LEVELS[byte] for byte in UNIFONT_HZK16), ""))
TEXT = "啊阿埃一丁齄、〓"
check("--hzk gives the file's glyphs of a text, in the order of their internal codes",
      run(["--hzk=" + hzk16_path, "--size=16", "--format=bin", TEXT]) ==
      (0, b"".join(map(unifont_rows, sorted(TEXT, key=lambda c: c.encode("gb2312")))), ""))
lookup = subprocess.run([LOOKUP, "--format=csv", "--glyph-bytes=32", TEXT], capture_output=True,
                        text=True, check=True).stdout.splitlines()[1:]
for row, character in zip(lookup, TEXT):
    offset = int(row.split(",")[-1])
    check(f"{character} lies at gbcode-lookup's offset {offset}",
          hzk16[offset:offset + 32] == unifont_rows(character))

# A font made of Unifont's glyphs, read by FreeType.
status, bdf, _ = run([FONT, "--format=bdf", "--all"])
bdf_path = work_file("unifont-gb2312.bdf", bdf)
check("BDF: FreeType reads back the same glyphs",
      status == 0 and
      run(["--font=" + bdf_path, "--all", "--format=bin"]) == (0, UNIFONT_HZK16, ""))
# A file from area 16, as the 24-dot files are.
status, from16, _ = run([FONT, "--all", "--first-area=16", "--format=bin"])
check("--first-area=16: areas 16-87 alone", status == 0 and from16 == unifont_hzk16(first_area=16))
check("--hzk --first-area=16 reads such a file",
      run(["--hzk=" + work_file("HZK16-from-16", from16), "--size=16", "--first-area=16",
           "--format=bin", "啊"]) == (0, unifont_rows("啊"), ""))
check("--hzk --first-area=16: a symbol before the file's first area is not in it",
      run(["--hzk=" + work_file("HZK16-from-16", from16), "--size=16", "--first-area=16",
           "--format=bin", "、"]) ==
      (1, b"", error("U+3001 、 (0102 A1A2) has no glyph in " + os.path.join(work, "HZK16-from-16"))))

# The C format: a header two files include, one defining the data, each using some of it
# (an unused array is no warning), compiled with -pedantic -Werror; a program finds each
# glyph by its internal code, with bsearch over the codes and with the lookup function.
C_TEXT = "你好，世界"
status, c_source, _ = run([FONT, "--name=lcd", "--scan=pages", "--bit-order=lsb", C_TEXT])
work_file("glyphs.h", c_source)
work_file("other.c", b"""#include "glyphs.h"
#include "glyphs.h"

int first_byte(unsigned short code) {
    const unsigned char* glyph = lcd_glyph(code);
    return glyph == 0 ? -1 : glyph[0];
}
""")
program = work_file("find.c", ("""#define LCD_DEFINE_DATA
#include "glyphs.h"
#include <stdio.h>
#include <stdlib.h>

int first_byte(unsigned short code);

static int compare(const void* a, const void* b) {
    return *(const unsigned short*)a - *(const unsigned short*)b;
}

/* Each internal code of the arguments: the bytes of its glyph, or "none". */
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        unsigned short code = (unsigned short)strtoul(argv[i], NULL, 16);
        const unsigned short* found = bsearch(&code, lcd_codes, LCD_COUNT, sizeof code, compare);
        if (found == NULL) {
            printf(lcd_glyph(code) == NULL && first_byte(code) == -1 ? "none\\n" : "found\\n");
            continue;
        }
        if (lcd_glyph(code) != lcd_glyphs[found - lcd_codes] ||
            first_byte(code) != lcd_glyphs[found - lcd_codes][0]) {
            return 1;
        }
        for (int byte = 0; byte < LCD_GLYPH_BYTES; ++byte) {
            printf("%02x", lcd_glyphs[found - lcd_codes][byte]);
        }
        printf("\\n");
    }
    return LCD_WIDTH == 16 && LCD_HEIGHT == 16 && LCD_COUNT == 5 ? 0 : 1;
}
""").encode())
binary = os.path.join(work, "find")
compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-o",
                           binary, program, os.path.join(work, "other.c")],
                          capture_output=True, text=True, check=False)
check("C: compiles with -Wall -Wextra -Werror -pedantic", status == 0 and compiled.returncode == 0,
      compiled.stderr)
if compiled.returncode == 0:
    codes = [c.encode("gb2312").hex() for c in C_TEXT] + ["b0a1"]
    found = subprocess.run([binary, *codes], capture_output=True, text=True, check=False)
    # Pages of 8 rows, a byte down each column, the top dot in the lowest bit.
    expected = ["008060f8074020180f08c80808281800010000ff00100c0340807f0001061800",  # 你
                "1010f01f10f000808282e2928a868000402215081661000040807f0000000000",  # 好
                "0000000000000000000000000000000000000000000090907070000000000000",  # ，
                "202020fe2020ff202020ff20202020000000007f404047444444474040400000",  # 世
                "000000fe929292fe929292fe0000000008080484621e010001fe020404080800",  # 界
                "none"]
    check("C: each glyph found by its internal code",
          found.returncode == 0 and found.stdout.splitlines() == expected, found.stdout)

# -o FILE.c: the pair, the declarations in FILE.h that FILE.c includes, the data in FILE.c;
# a program of two more files links with it.
pair = os.path.join(work, "pair")
os.mkdir(pair)
status, _, _ = run([FONT, "--name=lcd", "--scan=pages", "--bit-order=lsb", "-o",
                    os.path.join(pair, "lcd_font.c"), C_TEXT])
with open(os.path.join(pair, "lcd_font.h"), "rb") as f:
    pair_header = f.read()
check("-o FILE.c: FILE.h, the header alone", status == 0 and b"#include" not in pair_header and
      b"extern const unsigned char lcd_glyphs[LCD_COUNT][LCD_GLYPH_BYTES];" in pair_header)
for name, source in [("find.c", program), ("other.c", os.path.join(work, "other.c"))]:
    with open(source, "rb") as f:
        text = f.read().replace(b'#include "glyphs.h"', b'#include "lcd_font.h"')
    with open(os.path.join(pair, name), "wb") as f:
        f.write(text.replace(b"#define LCD_DEFINE_DATA\n", b""))
sources = [os.path.join(pair, name) for name in ("find.c", "other.c", "lcd_font.c")]
linked = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-o",
                         binary, *sources], capture_output=True, text=True, check=False)
found = subprocess.run([binary, *codes], capture_output=True, text=True, check=False)
check("-o FILE.c: the pair compiles and links, each glyph found by its code",
      linked.returncode == 0 and found.stdout.splitlines() == expected, linked.stderr)

# --reader -o FILE: gbfont.h whole; --reader=gbfont the same; --reader=lvgl gbfont_lvgl.h,
# which font_lvgl_flash.py builds with LVGL.
status, _, _ = run(["--reader", "-o", os.path.join(work, "gbfont.h")])
with open(os.path.join(work, "gbfont.h"), "rb") as f:
    check("--reader -o FILE", status == 0 and f.read() == run(["--reader"])[1])
status, text, _ = run(["--reader=gbfont"])
check("--reader=gbfont: gbfont.h", status == 0 and text == run(["--reader"])[1])
status, text, _ = run(["--reader=lvgl"])
check("--reader=lvgl: gbfont_lvgl.h", status == 0 and text.startswith(b"/* gbfont_lvgl.h: "))

finish()
