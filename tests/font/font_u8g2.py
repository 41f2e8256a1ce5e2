#!/usr/bin/env python3
"""u8g2 fonts read back by u8g2's own C code: u8g2's sources (a checkout of
olikraus/u8g2 given as U8G2_SOURCE: csrc/, sys/bitmap/common/ and tools/font/bdfconv/)
built on the host with its memory display (u8x8_d_bitmap.c), which draws every glyph of
the font, once from the C array of --format=u8g2 compiled in and once from the bytes of
--format=u8g2-bin read at run time. Every GB2312 character and the printable ASCII ones:
each glyph drawn must be --format=text's glyph, whole where its cell cut it, at one
place from the cell's for the whole font; for WenQuanYi's 12-dot PCF font also the
font's own bitmap as pcf2bdf reads it, at its own offsets, advancing by the cell. For
WenQuanYi no more bytes than bdfconv's font (built from the same source) of the same
characters from pcf2bdf's BDF. A character the font lacks is named, exit 1; --split's
fonts each within the limit draw the same glyphs.

Skipped (77) when u8g2's sources are not given (no Debian or npm package carries them),
or the fonts, pcf2bdf or a C compiler are not installed.

Usage: font_u8g2.py PROGRAM U8G2_SOURCE wenquanyi12|uming16
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import gb2312_positions, pcf_glyphs  # noqa: E402

PROGRAM, SOURCE, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
FONTS = {"wenquanyi12": ("/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf", 12),
         "uming16": ("/usr/share/fonts/truetype/arphic/uming.ttc", 16)}
FONT, SIZE = FONTS[CASE]
HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "u8g2_draw.c")
# u8g2's drawing and its memory display, without its display drivers.
U8G2_FILES = ["u8g2_arc.c", "u8g2_bitmap.c", "u8g2_box.c", "u8g2_buffer.c", "u8g2_button.c",
              "u8g2_circle.c", "u8g2_cleardisplay.c", "u8g2_line.c", "u8g2_polygon.c",
              "u8g2_d_memory.c", "u8g2_font.c", "u8g2_hvline.c", "u8g2_intersection.c",
              "u8g2_kerning.c", "u8g2_ll_hvline.c", "u8g2_setup.c", "u8x8_8x8.c",
              "u8x8_byte.c", "u8x8_cad.c", "u8x8_capture.c", "u8x8_display.c", "u8x8_gpio.c",
              "u8x8_setup.c", "u8x8_u16toa.c"]
CSRC = os.path.join(SOURCE, "csrc")
if not SOURCE or not os.path.exists(os.path.join(CSRC, "u8g2.h")):
    print("skipped: u8g2's sources are not given (cmake -DGBCODE_U8G2_SOURCE=DIR, a checkout "
          "of olikraus/u8g2); no Debian or npm package carries them")
    sys.exit(77)
if not os.path.exists(FONT) or shutil.which("pcf2bdf") is None or shutil.which("cc") is None:
    print(f"skipped: {FONT}, pcf2bdf or cc is not installed")
    sys.exit(77)

GB2312 = "".join(c for _, _, c in gb2312_positions() if c)
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# Removed when the test ends, however it ends.
temporary = tempfile.TemporaryDirectory()
folder = temporary.name


def compile_objects(sources):
    def one(source):
        target = os.path.join(folder, os.path.basename(source) + ".o")
        subprocess.run(["cc", "-O1", "-w", "-I", CSRC, "-c", source, "-o", target], check=True)
        return target
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return list(pool.map(one, sources))


library = compile_objects([os.path.join(CSRC, f) for f in U8G2_FILES] +
                          [os.path.join(SOURCE, "sys", "bitmap", "common", "u8x8_d_bitmap.c")])


def drawer(font_c=None, name=None):
    """u8g2_draw.c linked with u8g2, with the font's C file compiled in."""
    target = os.path.join(folder, "draw-" + (name or "raw"))
    defines = [f"-DU8G2_TEST_FONT={name}"] if name else []
    extra = [font_c] if font_c else []
    subprocess.run(["cc", "-O1", "-I", CSRC, *defines, HARNESS, *extra, *library, "-o", target],
                   check=True)
    return target


def drawn(program, codes, *arguments):
    """{code point: (advance, left, bottom, rows)} as u8g2 draws them; None when missing."""
    out = subprocess.run([program, *arguments], input="".join(f"{c:X}\n" for c in codes),
                         capture_output=True, text=True, check=True).stdout
    glyphs = {}
    for line in out.splitlines():
        fields = line.split()
        if fields[1] == "missing":
            glyphs[int(fields[0], 16)] = None
            continue
        advance, left, bottom = (int(v) for v in fields[1:4])
        rows = [] if fields[6] == "-" else fields[6].split("/")
        glyphs[int(fields[0], 16)] = (advance, left, bottom, rows)
    return glyphs


def dots(glyph):
    """The dots of a drawn glyph, x from the origin, y down from the baseline."""
    _, left, bottom, rows = glyph
    top = -(bottom + len(rows))
    return {(left + x, top + y) for y, row in enumerate(rows) for x, c in enumerate(row)
            if c == "1"}


def text_glyphs(text):
    """--format=text's glyphs: {code point: set of (x, y) of the cell's lit dots}."""
    glyphs = {}
    for block in text.split("\n\n"):
        lines = block.splitlines()
        if not lines:
            continue
        code = int(lines[0].rsplit("U+", 1)[1], 16)
        glyphs[code] = {(x, y) for y, row in enumerate(lines[1:]) for x, c in enumerate(row)
                        if c == "█"}
    return glyphs


def run(*arguments):
    return subprocess.run([PROGRAM, f"--font={FONT}", f"--size={SIZE}", *arguments],
                          capture_output=True, env=ENGLISH)


wanted = [ord(c) for c in ASCII + GB2312]
c_run = run("--ascii", "--format=u8g2", f"--name=u8g2_font_{CASE}", GB2312)
bin_run = run("--ascii", "--format=u8g2-bin", GB2312)
text_run = run("--ascii", "--format=text", GB2312)
font_c = os.path.join(folder, "font.c")
with open(font_c, "wb") as f:
    f.write(c_run.stdout)
font_bin = os.path.join(folder, "font.bin")
with open(font_bin, "wb") as f:
    f.write(bin_run.stdout)
from_c = drawn(drawer(font_c, f"u8g2_font_{CASE}"), wanted)
from_bin = drawn(drawer(), wanted, font_bin)
expected = text_glyphs(text_run.stdout.decode())
lacking = [c for c in wanted if c not in expected]
size = int(re.search(rb"\[(\d+)\] U8G2_FONT_SECTION", c_run.stdout).group(1))
check("the C array's size, the raw font's bytes", size == len(bin_run.stdout),
      f"{size} {len(bin_run.stdout)}")
check("every glyph the font has drawn, the same from the array and the raw file",
      from_c == from_bin and {c for c, g in from_c.items() if g is None} == set(lacking),
      f"{len(lacking)} lacking")
check("each character the font lacks named, exit 1",
      c_run.returncode == bin_run.returncode == (1 if lacking else 0) and
      all(f"U+{c:04X}" in c_run.stderr.decode() for c in lacking),
      f"{c_run.returncode} {c_run.stderr.decode()[:300]}")

# The text format's cells cut some glyphs, each of them named; the others whole.
cut = {int(m, 16) for m in re.findall(r"U\+([0-9A-F]{4}) .*: lost", text_run.stderr.decode())}
moves = set()
differing = []
cut_glyphs = []
for code, glyph in from_c.items():
    if glyph is None:
        continue
    mine = dots(glyph)
    cell = expected[code]
    if code in cut:
        cut_glyphs.append((code, mine, cell))
        continue
    if not mine or not cell:
        if mine or cell:
            differing.append(chr(code))
        continue
    # Where the cell's top left is from the origin.
    move = (min(x for x, _ in mine) - min(x for x, _ in cell),
            min(y for _, y in mine) - min(y for _, y in cell))
    if {(x + move[0], y + move[1]) for x, y in cell} != mine:
        differing.append(chr(code))
    moves.add(move)
# A glyph the cell cut: what the cell kept, at a place of the others, and more.
differing += [chr(code) for code, mine, cell in cut_glyphs
              if not any({(x + dx, y + dy) for x, y in cell} < mine for dx, dy in moves)]
# A bitmap font's glyphs all at one place in their cells.
check(f"{len(from_c) - len(lacking)} glyphs, each --format=text's ({len(cut)} whole that the "
      f"cells cut)", not differing and (len(moves) == 1 or CASE != "wenquanyi12"), "".join(differing[:40]) + f" {moves}")

if CASE == "wenquanyi12":
    _, own = pcf_glyphs(FONT, ASCII + GB2312)
    differing = [chr(c) for c, g in from_c.items() if g is not None and
                 (dots(g) != own[chr(c)] or g[0] != (6 if c < 0x7F else 12))]
    check("each glyph the font's own through pcf2bdf, advancing by the cell", not differing,
          "".join(differing[:40]))
    # bdfconv built from the same source, on pcf2bdf's BDF of the same characters.
    bdfconv = os.path.join(folder, "bdfconv")
    tools = os.path.join(SOURCE, "tools", "font", "bdfconv")
    subprocess.run(["cc", "-O2", "-w", *sorted(os.path.join(tools, f) for f in os.listdir(tools)
                                                if f.endswith(".c")), "-o", bdfconv], check=True)
    bdf = os.path.join(folder, "font.bdf")
    with open(bdf, "wb") as f:
        f.write(subprocess.run(["pcf2bdf", FONT], capture_output=True, check=True).stdout)
    codes = ",".join(str(c) for c in wanted)
    subprocess.run([bdfconv, "-b", "0", "-f", "1", "-m", codes, bdf, "-n", "theirs", "-o",
                    os.path.join(folder, "theirs.c")], capture_output=True, check=True, cwd=folder)
    with open(os.path.join(folder, "theirs.c"), "rb") as f:
        theirs = f.read()
    their_size = int(re.search(rb"theirs\[(\d+)\]", theirs).group(1))
    their_glyphs = int(re.search(rb"Glyphs: (\d+)/", theirs).group(1))
    check(f"{size} bytes, {len(from_c) - len(lacking)} glyphs; bdfconv's {their_size}, "
          f"{their_glyphs}", size <= their_size and len(from_c) - len(lacking) >= their_glyphs)

    # --split: each font within the limit, in ranges of code points, drawing the same.
    split = run("--ascii", "--format=u8g2", "--name=part", "--split=32K", GB2312)
    parts = re.findall(rb"const uint8_t (part_\d+)\[(\d+)\]", split.stdout)
    split_c = os.path.join(folder, "split.c")
    with open(split_c, "wb") as f:
        f.write(split.stdout)
    ranges = re.findall(rb"(part_\d+): U\+([0-9A-F]+)-U\+([0-9A-F]+)", split.stdout)
    same = len(ranges) == len(parts) > 1
    for name, first, last in ranges:
        codes = [c for c in wanted if int(first, 16) <= c <= int(last, 16)]
        same = same and drawn(drawer(split_c, name.decode()), codes) == \
            {c: from_c[c] for c in codes}
    check(f"--split=32K: {len(parts)} fonts, each at most 32768 bytes, drawing the same glyphs",
          same and all(int(n) <= 32768 for _, n in parts) and
          sum(len([c for c in wanted if int(a, 16) <= c <= int(b, 16)]) for _, a, b in ranges) ==
          len(wanted), f"{parts} {ranges}")
finish()
