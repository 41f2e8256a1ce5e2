#!/usr/bin/env python3
"""gbcode-font and the faces of a font collection: Noto Sans CJK (fonts-noto-cjk), whose
face 0 is Japanese and whose SC face draws 骨 otherwise, and AR PL UMing
(fonts-arphic-uming). --list-faces lists each face's index, family and style as fontTools
reads them; by default the face whose names are in Chinese as written in the PRC is
drawn, as fontTools finds it, silently; --face takes an index or a name; a face out of
range or not found is bad input, the faces listed. A collection with no face meant for
simplified Chinese (two copies of Droid Sans Fallback, renamed, made here with fontTools)
draws face 0 and says so on standard error.

Skipped (77) when the fonts or fontTools are not installed.

Usage: font_faces.py PROGRAM
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
NOTO = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
DROID = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
try:
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.ttCollection import TTCollection
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)
for path in (NOTO, UMING, DROID):
    if not os.path.exists(path):
        print(f"skipped: {path} is not installed")
        sys.exit(77)


def run(*arguments):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def faces(path):
    """(index, "family style", whether a name is in Chinese as written in the PRC)."""
    collection = TTCollection(path, lazy=True)
    return [(i, f"{font['name'].getDebugName(1)} {font['name'].getDebugName(2)}",
             any(r.platformID == 3 and r.langID == 0x0804 for r in font["name"].names))
            for i, font in enumerate(collection.fonts)]


for path in (NOTO, UMING):
    listed = "".join(f"{i} {name}\n" for i, name, _ in faces(path))
    check(f"{os.path.basename(path)}: --list-faces lists fontTools' faces",
          run("--font=" + path, "--list-faces") == (0, listed.encode(), ""), listed)

simplified = next(i for i, _, prc in faces(NOTO) if prc)
default = run("--font=" + NOTO, "--format=bin", "骨")
check("Noto Sans CJK: by default the face with names in PRC Chinese, silently",
      default[0] == 0 and default[2] == "" and
      default == run("--font=" + NOTO, f"--face={simplified}", "--format=bin", "骨"), default)
for wanted in ("Noto Sans CJK SC", "Noto Sans CJK SC Regular", "noto sans cjk sc",
               "NOTO SANS CJK SC regular"):
    check(f"--face={wanted}: that face",
          run("--font=" + NOTO, "--face=" + wanted, "--format=bin", "骨") == default)
japanese = run("--font=" + NOTO, "--face=0", "--format=bin", "骨")
check("the Japanese face 0 draws 骨 otherwise", japanese[0] == 0 and japanese[1] != default[1])

all_faces = ", ".join(f"{i} {name}" for i, name, _ in faces(NOTO))
for wanted in ("10", "Noto Sans CJK XX"):
    check(f"--face={wanted}: bad input, the faces listed",
          run("--font=" + NOTO, "--face=" + wanted, "骨") ==
          (2, b"", f"gbcode-font: --face={wanted}: no such face; the font's faces: {all_faces}\n"))

uming_default = run("--font=" + UMING, "--size=24", "--format=bin", "骨")
check("AR PL UMing: by default its CN face 0, silently",
      uming_default[0] == 0 and uming_default[2] == "" and
      uming_default == run("--font=" + UMING, "--size=24", "--face=AR PL UMing CN", "--format=bin",
                           "骨"))

with tempfile.TemporaryDirectory() as work:
    fonts = []
    for tag in ("JP", "KR"):
        font = TTFont(DROID, lazy=True)
        for record in font["name"].names:
            if record.nameID in (1, 4, 16):
                record.string = "Fallback " + tag
        fonts.append(font)
    two = os.path.join(work, "two.ttc")
    collection = TTCollection()
    collection.fonts = fonts
    collection.save(two)
    status, glyph, note = run("--font=" + two, "--format=bin", "骨")
    check("no face for simplified Chinese: face 0, named on standard error",
          status == 0 and glyph == run("--font=" + two, "--face=0", "--format=bin", "骨")[1] and
          note == f"gbcode-font: --font={two}: face 0 of 2, Fallback JP Regular, drawn; --face "
                  "chooses another (--list-faces lists them)\n", note)
finish()
