#!/usr/bin/env python3
"""gbcode-font --chars-from over a real tree made here, as a product's source folder is:
a PNG, an object file the C compiler makes, a sparse file of a terabyte, a FIFO, a
symbolic link loop, a hard link, a GBK file, a file with a byte-order mark and a file of
GBK, bad bytes and UTF-8; then the documentation's own firmware command on it. The texts'
bytes are made by Python's codecs; what each file gives is written out below. A file that
is neither UTF-8 nor GBK is named at the place from which Python's utf-8 and gbk codecs
both fail.

Usage: font_tree.py PROGRAM SOURCE_TREE
Skipped (77) when GNU Unifont's PCF font is not installed.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
import struct
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, SOURCE_TREE = os.path.abspath(sys.argv[1]), sys.argv[2]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
work = tempfile.mkdtemp()
SRC = os.path.join(work, "src")
os.makedirs(SRC)


def run(arguments, stdin=b"", cwd=None, prefix=(), env=ENGLISH):
    done = subprocess.run([*prefix, PROGRAM, *arguments], input=stdin, capture_output=True,
                          check=False, env=env, cwd=cwd, timeout=120)
    return done.returncode, done.stdout, done.stderr.decode()


def error(message):
    return "gbcode-font: " + message + "\n"


def write(name, content):
    path = os.path.join(SRC, name)
    with open(path, "wb") as f:
        f.write(content)
    return path


def characters(text_format):
    """The characters of --format=text output, from each glyph's first line."""
    return re.findall(r"^(.) \d{4} [0-9A-F]{4} U\+", text_format.decode(), re.MULTILINE)


def gb2312_order(text):
    return sorted(set(text), key=lambda c: c.encode("gb2312"))


def png():
    """A 1 x 1 PNG, as any image tool writes one."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"\x00\x00")) + chunk(b"IEND", b""))


def neither_place(data):
    """LINE:COLUMN of the first byte from which neither Python's utf-8 nor its gbk codec
    reads on: the farther of their first failures, counted in that codec's characters."""
    farthest = None
    for codec in ("utf-8", "gbk"):
        try:
            data.decode(codec)
            return None
        except UnicodeDecodeError as e:
            if farthest is None or e.start > farthest[1]:
                farthest = (codec, e.start)
    codec, start = farthest
    before = data[:start].decode(codec)
    return f"{before.count(chr(10)) + 1}:{len(before) - before.rfind(chr(10))}"


# The fixture.
MAIN = write("main.c", '''# /* the header's name is no text */ include "一二.h"
static const char *title = "温度";
static const char *joined = "\\xb0" /* one character, two literals */ "\\xa1";
static const char *outside = "國國";
'''.encode())
LEGACY = write("legacy.c", '/* 旧 */ const char *s = "设置";\n'.encode("gbk"))
write("bom.txt", "\ufeff时间\n".encode("utf-8"))
MIXED_BYTES = ('"菜单"\n'.encode("gbk") + b"\x81\x7f\n" + '"返回"\n'.encode())
MIXED = write("mixed.c", MIXED_BYTES)
LOGO = write("logo.png", png())
with open(os.path.join(work, "object.c"), "w") as f:
    f.write('const char *forbidden = "禁";\n')
OBJECT = os.path.join(SRC, "object.o")
subprocess.run(["cc", "-c", os.path.join(work, "object.c"), "-o", OBJECT], check=True)
SPARSE = os.path.join(SRC, "sparse.bin")
with open(SPARSE, "wb") as f:
    try:
        f.truncate(1 << 40)  # a terabyte, which no run could read through in time
    except OSError:
        f.truncate(1 << 30)
FIFO = os.path.join(SRC, "pipe.c")
os.mkfifo(FIFO)
os.symlink("loop", os.path.join(SRC, "loop"))
os.symlink("..", os.path.join(SRC, "up"))
os.link(MAIN, os.path.join(SRC, "same.c"))

check("the fixture: Python finds the mixed file neither, where the program should name it",
      neither_place(MIXED_BYTES) == "2:1", neither_place(MIXED_BYTES))
FONT = ["--font=" + UNIFONT, "--format=text"]
EXPECTED = gb2312_order("温度啊设置时间")
READ_AS_GBK = error(f"{LEGACY}: not UTF-8 at 1:4, read as GBK")
NEITHER = error(f"{MIXED}:{neither_place(MIXED_BYTES)}: neither UTF-8 nor GBK from here, left out")
SKIPPED = (error(f"{LOGO}: skipped: a binary file") + error(f"{OBJECT}: skipped: a binary file") +
           error(f"{FIFO}: skipped: not a regular file") +
           error(f"{SPARSE}: skipped: a binary file"))
OUTSIDE = error(f"{MAIN}:4:31: U+570B 國 is not in GB2312 (uses: 2)")

status, out, err = run([*FONT, "--chars-from=" + SRC])
check("a tree: the characters of its texts, none of its binary files, none of the mixed file",
      characters(out) == EXPECTED, characters(out))
check("a tree: the GBK file said, the mixed one named where it is neither, the binary and "
      "special files named once at the end, the hard link read once, status 1",
      (status, err) == (1, READ_AS_GBK + NEITHER + SKIPPED + OUTSIDE), (status, err))

status, out, err = run([*FONT, "--chars-from=" + SRC, "--chars-from=" + SRC])
check("a folder given twice is read once",
      (status, characters(out), err) == (1, EXPECTED, READ_AS_GBK + NEITHER + SKIPPED + OUTSIDE),
      (status, err))

# A sparse or huge binary file costs its first block: strace counts the bytes read.
trace = os.path.join(work, "trace")
traced = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True,
                        check=False).returncode == 0
# LeakSanitizer, in a sanitized build, cannot run under ptrace.
status, _, err = run([*FONT, "--chars-from=" + SPARSE, "啊"],
                     prefix=["strace", "-qq", "-e", "trace=openat,read,close", "-o", trace] if traced
                     else [],
                     env={**ENGLISH, "ASAN_OPTIONS": ENGLISH.get("ASAN_OPTIONS", "") +
                          ":detect_leaks=0"})
if not traced:
    print("note: strace cannot trace here; the sparse file's size alone stands for it")
else:
    fds, read = set(), 0
    with open(trace) as f:
        for line in f:
            opened = re.match(r'openat\(.*"' + re.escape(SPARSE) + r'".*\) = (\d+)', line)
            if opened:
                fds.add(opened.group(1))
            got = re.match(r"read\((\d+),.*\) = (\d+)", line)
            if got and got.group(1) in fds:
                read += int(got.group(2))
            closed = re.match(r"close\((\d+)\)", line)
            if closed:
                fds.discard(closed.group(1))
    check("a sparse file of a terabyte: no more than its first block read", 0 < read <= 65536,
          read)
check("a binary file given by name is named, the rest of the run done, status 1",
      (status, err) == (1, error(f"--chars-from={SPARSE}: a binary file, not text")), err)

for name, arguments, expected in [
        ("a PNG given by name", ["--chars-from=" + LOGO, "啊"],
         (1, ["啊"], error(f"--chars-from={LOGO}: a binary file, not text"))),
        ("a file given by name, and again by a hard link: read once",
         ["--chars-from=" + MAIN, "--chars-from=" + os.path.join(SRC, "same.c")],
         (1, gb2312_order("温度啊"), OUTSIDE)),
        ("a byte-order mark is no character", ["--chars-from=" + os.path.join(SRC, "bom.txt")],
         (0, gb2312_order("时间"), "")),
        ("a symbolic link loop given by name", ["--chars-from=" + os.path.join(SRC, "loop")],
         (2, [], error(f"--chars-from={SRC}/loop: cannot be read: Too many levels of symbolic "
                       "links"))),
        ("--include that matches no file is said, status 1",
         ["--chars-from=" + SRC, "--include=*.none", "啊"],
         (1, ["啊"], error("--include=*.none: matches no file of the folders")))]:
    status, out, err = run([*FONT, *arguments])
    check(name, (status, characters(out), err) == expected, (status, characters(out), err))

# A FIFO given by name is read as cat reads it; GBK, so that its reading starts again.
writer = subprocess.Popen(["sh", "-c", f"printf '\"\\266\\310\"' > {shlex.quote(FIFO)}"])
status, out, err = run([*FONT, "--chars-from=" + FIFO])
writer.wait()
check("a FIFO given by name: read, in GBK once its bytes are not UTF-8",
      (status, characters(out), err) == (0, ["度"], error(f"{FIFO}: not UTF-8 at 1:2, read as GBK")),
      (status, characters(out), err))

# Standard input: a byte-order mark is no character.
check("standard input: a byte-order mark is no character",
      run(FONT, "\ufeff时".encode())[0::2] == (0, ""))

# The documentation's own firmware command, run in the tree's parent as it is written.
with open(os.path.join(SOURCE_TREE, "docs", "gbcode-font.md")) as f:
    command = next(line[2:].strip() for line in f if line.startswith("$ gbcode-font") and
                   "--chars-from=src" in line)
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
font = UMING if os.path.exists(UMING) else UNIFONT
arguments = [a.replace("$U", font) for a in shlex.split(command)[1:]]
status, _, err = run(arguments, cwd=work)
output = os.path.join(work, arguments[arguments.index("-o") + 1])
check(f"the documentation's command ({command}): the tree's texts read, its binary and "
      "special files skipped, status 1 for the mixed file and 國",
      status == 1 and NEITHER.replace(work + "/", "") in err and
      error("src/pipe.c: skipped: not a regular file") in err and os.path.getsize(output) > 0,
      (status, err))
compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Werror", "-fsyntax-only", "-x", "c",
                           output], capture_output=True, text=True)
check("the documentation's command: its header compiles", compiled.returncode == 0,
      compiled.stderr)
finish()
