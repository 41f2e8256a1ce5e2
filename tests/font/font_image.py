#!/usr/bin/env python3
"""The flash image (--format=image) read back by its reader, gbfont.h, as a firmware reads
it: a C program (read_image.c) compiled with -std=c99 -Wall -Wextra -Werror -pedantic, and
again under AddressSanitizer and UndefinedBehaviorSanitizer, finds each glyph by its UTF-8
character and by its internal code in images that gbcode-font wrote from GNU Unifont, and
draws it: the dots are those of --format=text, over the whole font with --all, and
AR PL UMing's levels of ink at 2, 4 and 8 bits a dot those of its shades; coded
(--compress), every position of Unifont, and GB2312 from AR PL UMing's 16-dot strike and
WenQuanYi's 12-dot font, in at most 0.6 of the bytes of their cells. Damaged
images are refused. --all's image and PNG sheet are made in under 10 MB of memory.

Usage: font_image.py PROGRAM SOURCE_DIR
Skipped (77) when Unifont's PCF font is not installed.
"""
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, SOURCE = sys.argv[1:3]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
FONT = "--font=" + UNIFONT
work = tempfile.mkdtemp()


def run(arguments):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, check=False, env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def image_file(name, arguments):
    status, image, stderr = run([FONT, "--format=image", *arguments])
    check(f"{name}: written", status == 0 and stderr == "", stderr)
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(image)
    return path, image


def text_glyphs(arguments):
    """--format=text's glyphs: {character: its rows of dots}."""
    status, text, _ = run([FONT, "--format=text", *arguments])
    glyphs = {}
    for block in text.decode().split("\n\n"):
        lines = block.removeprefix("\n").removesuffix("\n").split("\n")
        glyphs[lines[0].split(" ")[0]] = lines[1:]
    return glyphs


STATUSES = ("ok", "not found", "bad UTF-8", "no Unicode table", "open: ")


def read_image(reader, path, *arguments):
    """The reader's lines for each character or code: [(status, rows)]."""
    done = subprocess.run([reader, path, *arguments], capture_output=True, check=False)
    glyphs = []
    for line in done.stdout.decode().splitlines():
        if line.startswith(STATUSES):
            glyphs.append((line, []))
        else:
            glyphs[-1][1].append(line)
    return done.returncode, glyphs, done.stderr.decode()


# The peak RSS of a run, from a small parent: a child forked from Python would count
# Python's own pages before it runs the program.
PEAK_MEMORY_C = b"""#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    struct rusage usage;
    int status;
    pid_t child = fork();
    (void)argc;
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return 2;
    }
    fprintf(stderr, "%ld\\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
"""


def peak_memory(arguments):
    """The peak RSS in kB of a run of the program."""
    source = os.path.join(work, "peak_memory.c")
    with open(source, "wb") as f:
        f.write(PEAK_MEMORY_C)
    binary = os.path.join(work, "peak_memory")
    subprocess.run(["cc", "-o", binary, source], check=True)
    measured = subprocess.run([binary, PROGRAM, *arguments], capture_output=True, check=True,
                              env=ENGLISH)
    return int(measured.stderr.decode().splitlines()[-1])


# The writers' memory, from an HZK file: a font FreeType reads costs what FreeType takes
# for it. The sanitizers' own memory is no figure of the program's.
if "ASAN_OPTIONS" not in os.environ:
    hzk16 = os.path.join(work, "HZK16")
    with open(hzk16, "wb") as f:
        f.write(run([FONT, "--all", "--format=bin"])[1])
    for format in ["image", "png"]:
        peak = peak_memory(["--hzk=" + hzk16, "--size=16", "--all", "--format=" + format])
        check(f"--all --format={format}: peak RSS {peak} kB, under 10 MB", peak < 10 * 1024)

readers = {}
for name, flags in [("read_image", []),
                    ("read_image_sanitized", ["-g", "-fsanitize=address,undefined",
                                              "-fno-sanitize-recover=all"])]:
    binary = os.path.join(work, name)
    compiled = subprocess.run(
        ["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", *flags,
         "-I", os.path.join(SOURCE, "font", "reader"), "-o", binary,
         os.path.join(SOURCE, "tests", "font", "read_image.c")],
        capture_output=True, text=True, check=False)
    check(f"{name}: gbfont.h compiles with -std=c99 -Wall -Wextra -Werror -pedantic {flags}",
          compiled.returncode == 0, compiled.stderr)
    readers[name] = binary

TEXT = "啊阿埃一丁齄、〓你好，世界"
for layout in [[], ["--scan=columns"], ["--scan=pages", "--bit-order=lsb", "--invert"],
               ["--compress"], ["--compress", "--scan=pages", "--bit-order=lsb", "--invert"]]:
    expected = text_glyphs([a for a in layout if a != "--compress"] + [TEXT])
    path, _ = image_file("text" + "".join(layout), [*layout, "--unicode-index", TEXT])
    for reader in readers.values():
        status, glyphs, stderr = read_image(reader, path, TEXT + "國")
        check(f"{layout}: each character's glyph by UTF-8, those of --format=text",
              status == 0 and stderr == "" and
              glyphs == [("ok", expected[c]) for c in TEXT] + [("not found", [])],
              (status, stderr, glyphs[:2]))
        codes = [c.encode("gb2312").hex() for c in TEXT]
        status, glyphs, _ = read_image(reader, path, "--codes", *codes, "b0a4", "0000", "ffff")
        check(f"{layout}: each glyph by its internal code",
              glyphs == [("ok", expected[c]) for c in TEXT] + [("not found", [])] * 3)

# Levels of ink: outlines anti-aliased, 2, 4 and 8 bits a dot, from AR PL UMing.
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
if os.path.exists(UMING):
    for bits, layout in [("2", ["--scan=columns"]), ("4", []),
                         ("8", ["--scan=pages", "--bit-order=lsb", "--invert"])]:
        arguments = ["--font=" + UMING, "--size=24", "--bpp=" + bits, *layout, TEXT]
        status, image, _ = run(["--format=image", "--unicode-index", *arguments])
        path = os.path.join(work, "levels" + bits)
        with open(path, "wb") as f:
            f.write(image)
        _, text, _ = run(["--format=text", *arguments])
        shaded = {}
        for block in text.decode().split("\n\n"):
            lines = block.removeprefix("\n").removesuffix("\n").split("\n")
            shaded[lines[0].split(" ")[0]] = lines[1:]
        status, glyphs, stderr = read_image(readers["read_image_sanitized"], path, TEXT)
        check(f"{bits} bits a dot {layout}: each glyph's levels, those of --format=text",
              image[8] == int(bits) and status == 0 and stderr == "" and
              glyphs == [("ok", shaded[c]) for c in TEXT], (status, stderr[:300]))
else:
    print("skipped: levels of ink, AR PL UMing is not installed")

path, image = image_file("no-table", [TEXT])
status, glyphs, _ = read_image(readers["read_image"], path, "啊")
check("without --unicode-index: no table to find a character by",
      glyphs == [("no Unicode table", [])])
status, glyphs, _ = read_image(readers["read_image"], path.encode(), b"\xe5\x95\xff\x80")
check("bad UTF-8, a byte at a time", glyphs == [("bad UTF-8", [])] * 4, glyphs)

# Every position of areas 01-87: every GB2312 character Unifont has, by UTF-8.
expected = text_glyphs(["--all"])
path, image = image_file("all", ["--all", "--unicode-index"])
check("--all: the header, 8178 glyphs of 32 bytes, a table entry a character and the checks",
      len(image) == 52 + 8178 * 32 + 4 * len(expected) + 20, len(image))
every = "".join(expected)
for name, reader in readers.items():
    status, glyphs, stderr = read_image(reader, path, every)
    check(f"{name}: --all: all {len(expected)} glyphs, those of --format=text",
          status == 0 and stderr == "" and glyphs == [("ok", expected[c]) for c in every],
          (status, stderr[:400]))
status, glyphs, _ = read_image(readers["read_image"], path, "--codes", "a1a1", "aaa1", "f7fe")
check("--all: an empty position has its empty glyph, by code",
      [g[0] for g in glyphs] == ["ok"] * 3 and glyphs[1][1] == ["·" * 16] * 16)

# Coded glyphs, every position: each decoded as --format=text draws it.
path, _ = image_file("all-coded", ["--all", "--unicode-index", "--compress"])
status, glyphs, stderr = read_image(readers["read_image_sanitized"], path, every)
check(f"--all --compress: all {len(expected)} glyphs decoded, those of --format=text",
      status == 0 and stderr == "" and glyphs == [("ok", expected[c]) for c in every],
      (status, stderr[:400]))

# Coded glyphs of GB2312 at 1 bit a dot, from AR PL UMing's 16-dot strike and WenQuanYi's
# 12-dot font: every glyph decoded as --format=text draws it, in at most 0.6 of the bytes
# of the image of cells, the index and its places counted.
for font, size in [("/usr/share/fonts/truetype/arphic/uming.ttc", 16),
                   ("/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf", 12)]:
    if not os.path.exists(font):
        print(f"skipped: {font} is not installed")
        continue
    arguments = ["--font=" + font, f"--size={size}", "--set=gb2312"]
    sizes = {}
    for form in ([], ["--compress"]):
        done = subprocess.run([PROGRAM, *arguments, "--format=image", *form], capture_output=True,
                              env=ENGLISH)
        sizes[bool(form)] = len(done.stdout)
        path = os.path.join(work, f"gb2312-{size}{''.join(form)}")
        with open(path, "wb") as f:
            f.write(done.stdout)
    _, text, _ = run([*arguments, "--format=text"])
    drawn = {}
    for block in text.decode().split("\n\n"):
        lines = block.removeprefix("\n").removesuffix("\n").split("\n")
        drawn[lines[0].split(" ")[2]] = lines[1:]
    codes = list(drawn)
    status, glyphs, stderr = read_image(readers["read_image"], path, "--codes", *codes)
    check(f"{font} at {size}: all {len(codes)} coded glyphs, those of --format=text",
          status == 0 and glyphs == [("ok", drawn[c]) for c in codes], (status, stderr[:300]))
    ratio = sizes[True] / sizes[False]
    print(f"{font} at {size}: {sizes[True]} bytes coded, {sizes[False]} in cells, {ratio:.3f}")
    check(f"{font} at {size}: coded in at most 0.6 of the bytes in cells", ratio <= 0.6, ratio)

# Damaged images: each refused, none read beyond its end.
for name, damaged in [("cut short", image[:-1]), ("no header", image[:39]),
                      ("not the header before either", image[:31]),
                      ("another magic", b"GBFU" + image[4:]),
                      ("more glyphs", image[:14] + b"\xff\xff" + image[16:])]:
    damaged_path = os.path.join(work, "damaged")
    with open(damaged_path, "wb") as f:
        f.write(damaged)
    status, glyphs, stderr = read_image(readers["read_image_sanitized"], damaged_path, "啊")
    check(f"a damaged image ({name}) is refused", status == 1 and glyphs == [("open: bad image", [])]
          and stderr == "", (status, glyphs, stderr[:300]))

finish()
