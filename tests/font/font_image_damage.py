#!/usr/bin/env python3
"""The flash image checks itself: in images gbcode-font wrote from AR PL UMing (the whole
of GB2312 with an index and a Unicode table, every position with --all, and a product's
few characters with --ascii and the image of its ASCII glyphs), every CRC-32 is Python's
binascii.crc32 (zlib's) of its part, and every single-bit flip and every byte made 00 or
FF of the header, the index, the Unicode table, a coded image's places and model (of
the whole font's glyphs coded with --compress, every 7th byte) and their checks is refused by
gbfont_open, and of the glyphs (every 997th byte of the whole font's) and their check by
gbfont_check: none gives a glyph with GBFONT_OK. gbfont.h read as a firmware builds it
(read_image.c, -std=c99 -pedantic -Werror, -O2 for the million opens), and in one copy
for a program of two files with GBFONT_IMPLEMENTATION.

Usage: font_image_damage.py PROGRAM SOURCE_DIR
Skipped (77) when AR PL UMing is not installed.
"""
import binascii
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, SOURCE = sys.argv[1:3]
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
if not os.path.exists(UMING):
    print("skipped: AR PL UMing is not installed")
    sys.exit(77)
READER = os.path.join(SOURCE, "font", "reader")
work = tempfile.mkdtemp()


def compile_c(name, sources, flags=()):
    binary = os.path.join(work, name)
    compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic",
                               *flags, "-I", READER, "-o", binary, *sources],
                              capture_output=True, text=True, check=False)
    check(f"{name} compiles", compiled.returncode == 0, compiled.stderr)
    return binary


reader = compile_c("read_image", [os.path.join(SOURCE, "tests", "font", "read_image.c")],
                   ["-O2"])

# The one copy: a program of two files, both calling gbfont, the code in the one that
# defines GBFONT_IMPLEMENTATION.
for name, text in [("main.c", '#include "gbfont.h"\n'
                               "int other(gbfont *font);\n"
                               "int main(void) {\n"
                               "    gbfont font;\n"
                               "    return gbfont_open(&font, 0, 0, 0) == GBFONT_BAD_IMAGE &&\n"
                               "           other(&font) ? 0 : 1;\n"
                               "}\n"),
                   ("other.c", "#define GBFONT_IMPLEMENTATION\n"
                               '#include "gbfont.h"\n'
                               "int other(gbfont *font) {\n"
                               "    return gbfont_open(font, 0, 0, 1) == GBFONT_BAD_IMAGE;\n"
                               "}\n")]:
    with open(os.path.join(work, name), "w") as f:
        f.write(text)
two_files = compile_c("two_files", [os.path.join(work, "main.c"),
                                    os.path.join(work, "other.c")])
symbols = subprocess.run(["nm", "--defined-only", two_files], capture_output=True,
                         text=True).stdout.split()
check("GBFONT_IMPLEMENTATION: one copy of gbfont_open, and it runs",
      symbols.count("gbfont_open") == 1 and subprocess.run([two_files]).returncode == 0,
      symbols.count("gbfont_open"))


def parts(image):
    """The parts of an image as its header lays them out: {name: (offset, length)}."""
    (magic, version, _, _, _, flags, _, _, glyph_bytes, count, index, glyphs, table, entries,
     checks, places, model, glyphs_length) = struct.unpack_from("<4sHBBBBBBHHIIIIIIII", image)
    found = {"header": (0, 52), "glyphs": (glyphs, glyphs_length),
             "table": (table, 4 * entries), "index checks": (checks, 4),
             "glyph checks": (checks + 4, 4), "table checks": (checks + 8, 4),
             "places and model checks": (checks + 12, 8)}
    if not flags & 0x10:
        found["index"] = (index, 2 * count)
    if flags & 0x20:
        found["places"] = (places, 4 * ((count + 31) // 32) + (2 if flags & 0x40 else 1) * count)
        found["model"] = (model, 2304)
    return magic, version, found


def write(name, arguments, statuses=(0,)):
    path = os.path.join(work, name)
    done = subprocess.run([PROGRAM, "--font=" + UMING, "--format=image", "--unicode-index",
                           *arguments, "-o", path], capture_output=True, text=True, env=ENGLISH)
    check(f"{name}: written", done.returncode in statuses, done.stderr[-300:])
    return path


def damage(path, offset, length, step=1):
    done = subprocess.run([reader, path, "--damage", str(offset), str(length), str(step)],
                          capture_output=True, text=True, check=False)
    counts = done.stdout.replace(",", "").split()
    return done.returncode, [int(counts[i]) for i in (2, 5, 7, 10)] if len(counts) == 11 else []


def ways(image, offset, length, step=1):
    """How many damaged images a range makes: 8 flips a byte, and 00 and FF where the
    byte is neither."""
    return sum(8 + (image[at] != 0) + (image[at] != 0xFF)
               for at in range(offset, offset + length, step))


# The whole font: UMing lacks one GB2312 character (U+FFE3), which is said (exit 1).
subset = write("subset.img", ["--ascii", "你好，世界！Hello 100%"])
images = {"whole": (write("whole.img", ["--set=gb2312"], (1,)), {"glyphs": 997}),
          "all": (write("all.img", ["--all"], (0, 1)), {"glyphs": 997, "table": 7}),
          "subset": (subset, {}),
          "ascii": (subset.removesuffix(".img") + "-ascii.img", {}),
          "coded": (write("coded.img", ["--set=gb2312", "--compress"], (1,)),
                    {"glyphs": 997, "table": 7, "index": 7, "places": 7, "model": 7})}
for name, (path, steps) in images.items():
    with open(path, "rb") as f:
        image = f.read()
    magic, version, laid_out = parts(image)
    checks = laid_out["index checks"][0]
    stored = struct.unpack_from("<IIIII", image, checks)
    crcs = [binascii.crc32(image[o:o + n]) if n else 0 for o, n in
            [laid_out.get("index", (0, 0)), laid_out["glyphs"], laid_out["table"],
             laid_out.get("places", (0, 0)), laid_out.get("model", (0, 0))]]
    check(f"{name}: version 3, the header's CRC-32 and those of the index, glyphs, table, places"
          " and model binascii.crc32's, the checks last",
          (magic, version, struct.unpack_from("<I", image, 48)[0], list(stored),
           checks + 20) == (b"GBFT", 3, binascii.crc32(image[:48]), crcs, len(image)))
    status = subprocess.run([reader, path, "--check"], capture_output=True, text=True)
    check(f"{name}: gbfont_check", status.stdout == "check: ok\n", status.stdout)
    for part, (offset, length) in laid_out.items():
        step = steps.get(part, 1)
        expected = ways(image, offset, length, step)
        refused = [expected, 0] if part not in ("glyphs", "glyph checks") else [0, expected]
        result = damage(path, offset, length, step)
        check(f"{name}: {part}, {length} bytes{f' (every {step}th)' if step > 1 else ''}:"
              f" each of the {expected} damaged images refused by"
              f" {'gbfont_open' if refused[0] else 'gbfont_check'}",
              result == (0, refused + [0, 0]), result)

finish()
