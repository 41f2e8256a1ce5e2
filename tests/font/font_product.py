#!/usr/bin/env python3
"""gbcode-font on the path of a product's firmware: the characters of a source tree
(--chars-from: UTF-8 and GB2312 files, comments, literals, escapes, --include, a folder's
unreadable files), GB2312's parts (--set, counted against Python's gb2312 codec), -o
written whole or not at all, an HZK file's size and first area taken from its size, and
--hzk-scan=columns against a transposition made here; then every character of the string
literals of a real tree (the project's own sources) as grep -o finds them.

The glyphs come from an HZK16 file the program makes from GNU Unifont's PCF font, which has
every position: each character asked for is then in the --format=text output, whose glyph
lines name them.

Usage: font_product.py PROGRAM SOURCE_TREE
Skipped (77) when Unifont's PCF font is not installed.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, SOURCE_TREE = sys.argv[1:3]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
work = tempfile.mkdtemp()
os.chmod(work, 0o755)


def run(arguments, user=None):
    prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] if user else []
    done = subprocess.run([*prefix, PROGRAM, *arguments], capture_output=True, check=False,
                          env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def error(message):
    return "gbcode-font: " + message + "\n"


def write(name, content):
    path = os.path.join(work, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)
    return path


def characters(text_format):
    """The characters of --format=text output, from each glyph's first line."""
    return re.findall(r"^(.) \d{4} [0-9A-F]{4} U\+", text_format.decode(), re.MULTILINE)


def gb2312_order(text):
    return sorted(set(text), key=lambda c: c.encode("gb2312"))


HZK16 = os.path.join(work, "HZK16")
status, _, _ = run(["--font=" + UNIFONT, "--all", "--format=bin", "-o", HZK16])
check("-o: the HZK16 file written", status == 0 and os.path.getsize(HZK16) == 261696)
SOURCE = ["--hzk=" + HZK16, "--size=16"]

# The fixture: what each file gives is written out below, not worked out.
write("tree/src/main.c", """#include "显示.h"
#include <中文.h>
// 注释里的字不算 "也不算"
/* 块注释 "也不算" */
static const char *title = "温度";
static const char *raw = R"x(湿"度)x";
const char c = '压';
const char *esc = "\\xb5\\xe7"; /* 电, GB2312's bytes */
const char *u = u8"\\u529b"; int n = 1'000; const char *t = "國";
const char *again = "國";
#define TEXT "风\\
向"
""".encode())
write("tree/src/legacy.h", '/* 注释 */ const char *s = "风速";\n'.encode("gb2312"))
write("tree/src/notes.txt", "说明：國\n".encode())
write("tree/src/.hidden/x.c", '"隐"'.encode())
write("tree/src/sub/more.cpp", 'auto s = L"\\x5B57";\n'.encode())  # 字
MAIN = os.path.join(work, "tree/src/main.c")
LEGACY = os.path.join(work, "tree/src/legacy.h")
NOTES = os.path.join(work, "tree/src/notes.txt")
TREE = os.path.join(work, "tree")

status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + TREE])
check("a tree: the characters of its literals and texts, in GB2312 order",
      characters(out) == gb2312_order("温度湿压电力风向速说明：字"), characters(out))
check("a tree: the GB2312 file said, 國 named once where first used with its uses, status 1",
      status == 1 and err == error(f"{LEGACY}: not UTF-8 at 1:5, read as GBK") +
      error(f"{MAIN}:9:61: U+570B 國 is not in GB2312 (uses: 3)"), (status, err))

status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + TREE, "--include=*.h",
                        "--include=*.cpp"])
check("--include: only the files of its globs",
      (status, characters(out)) == (0, gb2312_order("风速字")), (status, characters(out), err))

status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + LEGACY,
                        "--input-charset=gb2312", "温"])
check("--input-charset=gb2312: a file read so without a word, a text beside it",
      (status, characters(out), err) == (0, gb2312_order("风速温"), ""), (status, err))
check("--input-charset=utf-8: a GB2312 file is bad input",
      run([*SOURCE, "--chars-from=" + LEGACY, "--input-charset=utf-8"]) ==
      (2, b"", error(f"{LEGACY}:1:5: expected UTF-8 text")))

# GB2312's parts against Python's codec.
def part(first, last):
    found = []
    for area in range(first, last + 1):
        for position in range(1, 95):
            try:
                found.append(bytes([0xA0 + area, 0xA0 + position]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return found


def ideographs(text):
    """Those of areas 16-87, which every converter gives the same code points."""
    return [c for c in text if "\u4e00" <= c <= "\u9fff"]


for name, first, last, count in [("symbols", 1, 9, None), ("level1", 16, 55, 3755),
                                 ("level2", 56, 87, 3008), ("gb2312", 1, 87, 7445)]:
    status, out, _ = run([*SOURCE, "--format=text", "--set=" + name])
    expected = part(first, last)
    got = characters(out)
    check(f"--set={name}: {len(expected)} characters, the ideographs Python's codec's",
          status == 0 and len(got) == len(expected) and (count is None or len(got) == count) and
          ideographs(got) == ideographs(expected), len(got))
status, out, _ = run([*SOURCE, "--format=text", "--set=symbols", "--set=level2", "啊"])
check("--set twice and a text", len(characters(out)) == len(part(1, 9)) + 3008 + 1)

# -o: whole or not at all; a header, the bytes of standard output (a .c is a pair).
OUT = write("out/glyphs.h", b"the file before\n")
status, _, err = run([*SOURCE, "-o", OUT, "--chars-from=" + LEGACY, "--input-charset=utf-8"])
check("-o: bad input leaves the file as it was, and no other",
      status == 2 and open(OUT, "rb").read() == b"the file before\n" and
      os.listdir(os.path.dirname(OUT)) == ["glyphs.h"], (status, err))
status, stdout, _ = run([*SOURCE, "啊阿"])
check("-o: the same bytes as standard output",
      run([*SOURCE, "--output=" + OUT, "啊阿"]) == (0, b"", "") and
      open(OUT, "rb").read() == stdout and os.listdir(os.path.dirname(OUT)) == ["glyphs.h"])
check("-o in a folder that is not there",
      run([*SOURCE, "-o", "/nonexistent/x.h", "啊"]) ==
      (2, b"", error("-o /nonexistent/x.h: cannot be written: No such file or directory")))

# Bad input of the new options: one line, status 2.
for name, arguments, message in [
        ("a path that is not there", ["--chars-from=/nonexistent"],
         "--chars-from=/nonexistent: cannot be read: No such file or directory"),
        ("an unknown set", ["--set=level3"],
         "--set=level3: expected --set=symbols, level1, level2, gb2312 or gbk"),
        ("an unknown charset", ["--chars-from=" + MAIN, "--input-charset=big5"],
         "--input-charset=big5: expected --input-charset=utf-8, gb2312 or gbk"),
        ("--include without --chars-from", ["--include=*.c", "啊"],
         "--include=*.c: expected --chars-from too"),
        ("--set with --all", ["--all", "--set=level1"],
         "--all: expected no --chars-from and no --set with --all")]:
    got = run([*SOURCE, *arguments])
    check("bad input: " + name, got == (2, b"", error(message)), got)

# A file that is text at first, then neither UTF-8 nor GBK, is named where and left out; one
# that is no text from its first byte on is binary: both status 1, the rest written.
NEITHER = write("neither.txt", "字\n".encode("gbk") + b"\xa1\x30")
BINARY = write("bad.txt", b"\xa1\x30")
for name, path, message in [
        ("a file neither UTF-8 nor GBK from 2:1", NEITHER,
         f"{NEITHER}:2:1: neither UTF-8 nor GBK from here, left out"),
        ("a file that is no text from its first byte on", BINARY,
         f"--chars-from={BINARY}: a binary file, not text")]:
    status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + path, "温"])
    check(name + ": named, left out, the rest written, status 1",
          (status, characters(out), err) == (1, ["温"], error(message)), (status, err))

# A folder's unreadable files are named, and the others read: status 1.
LOCKED = write("locked/a.c", '"锁"'.encode())
write("locked/b.c", '"开"'.encode())
os.chmod(LOCKED, 0)
for path in (os.path.join(work, "locked"), os.path.join(work, "locked/b.c")):
    os.chmod(path, 0o755 if path.endswith("locked") else 0o644)
status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + os.path.join(work, "locked")],
                       user=65534 if os.geteuid() == 0 else None)
check("an unreadable file of a folder named, the others read, status 1",
      (status, characters(out), err) ==
      (1, ["开"], error(f"{LOCKED}: cannot be read: Permission denied")), (status, err))

# An HZK file's layout from its size.
status, by_size, err = run(["--hzk=" + HZK16, "--format=bin", "啊"])
check("HZK16's size and first area taken from its 261,696 bytes, and said",
      status == 0 and by_size == run([*SOURCE, "--format=bin", "啊"])[1] and
      err == error(f"--hzk={HZK16}: 261696 bytes, read as 16 x 16 glyphs from area 01"), err)
HZK24 = write("HZK24", os.urandom(72 * 94 * 72))
status, glyph, err = run(["--hzk=" + HZK24, "--format=bin", "阿"])
with open(HZK24, "rb") as f:
    f.seek(((0xB0 - 0xA0 - 16) * 94 + 0xA2 - 0xA1) * 72)
    expected = f.read(72)
check("a 24-dot file's size and area 16 taken from its 487,296 bytes",
      (status, glyph, err) == (0, expected, error(
          f"--hzk={HZK24}: 487296 bytes, read as 24 x 24 glyphs from area 16")), err)
check("--size given wins: the file read from area 01",
      run(["--hzk=" + HZK24, "--size=24", "--first-area=1", "--format=bin", "阿"])[1] ==
      open(HZK24, "rb").read()[(15 * 94 + 1) * 72:(15 * 94 + 2) * 72])

# A character the source lacks: named once, with how often the texts use it.
SHORT = write("HZK16-areas-01-15", open(HZK16, "rb").read()[:15 * 94 * 32])
check("a character without a glyph named once with its uses",
      run(["--hzk=" + SHORT, "--size=16", "--format=bin", "啊啊", "、啊"]) ==
      (1, open(HZK16, "rb").read()[32:64],
       error(f"U+554A 啊 (1601 B0A1) has no glyph in {SHORT} (uses: 3)")))

# --hzk-scan=columns: HZK16 transposed here, read back as rows.
with open(HZK16, "rb") as f:
    rows = f.read()
columns = bytearray()
for glyph in range(len(rows) // 32):
    dots = rows[glyph * 32:glyph * 32 + 32]
    for x in range(16):
        for half in range(2):
            byte = 0
            for y in range(half * 8, half * 8 + 8):
                lit = dots[y * 2 + x // 8] >> (7 - x % 8) & 1
                byte = byte << 1 | lit
            columns.append(byte)
COLUMNS = write("HZK16-columns", bytes(columns))
check("--hzk-scan=columns: a file of columns read back as HZK16's rows",
      run(["--hzk=" + COLUMNS, "--hzk-scan=columns", "--all", "--format=bin"])[:2] == (0, rows))
reversed_bits = bytes(int(f"{b:08b}"[::-1], 2) for b in rows)
check("--hzk-bit-order=lsb: a file of reversed bytes read back as HZK16",
      run(["--hzk=" + write("HZK16-lsb", reversed_bits), "--hzk-bit-order=lsb", "--all",
           "--format=bin"])[:2] == (0, rows))

# A real tree: every GB2312 character of the string literals that grep -o finds in the
# project's C++ sources, outside the lines that are comments.
grep = subprocess.run(
    ["grep", "-rhoP", "--include=*.cpp", "--include=*.h", r'^(?!\s*(//|\*)).*', SOURCE_TREE],
    capture_output=True, check=False).stdout.decode()
literals = "".join(re.findall(r'"(?:[^"\\\n]|\\.)*"', re.sub(r"//.*|/\*.*?\*/", "", grep)))
from_grep = {c for c in literals if ord(c) > 0x7F and len(c.encode("gb2312", "ignore")) == 2}
status, out, err = run([*SOURCE, "--format=text", "--chars-from=" + SOURCE_TREE,
                        "--include=*.cpp", "--include=*.h"])
found = set(characters(out))
check(f"a real tree: the {len(from_grep)} characters of grep's literals all found",
      len(from_grep) > 50 and from_grep <= found, sorted(from_grep - found)[:20])
finish()
