#!/usr/bin/env python3
"""gbcode-font against GNU Unifont, which Debian packages twice: every GB2312 character
rendered by gbcode-font from the PCF font (xfonts-unifont) at 16 x 16 equals the bitmap
of the .hex source (unifont) bit for bit, the 8 x 16 ones in their left half. The
characters are those of Python's gbk codec on the pairs its gb2312 codec decodes.

Skipped (77) when either package is not installed.

Usage: font_unifont.py PROGRAM
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import program_run  # noqa: E402,F401  (the runs' cache in a folder of the test's own)
from reference import (UNIFONT_PCF, gb2312_positions, unifont_installed,  # noqa: E402
                       unifont_rows)

PROGRAM = sys.argv[1]
if not unifont_installed():
    print("skipped: Unifont's PCF font or .hex source is not installed")
    sys.exit(77)

hzk = subprocess.run([PROGRAM, "--font=" + UNIFONT_PCF, "--size=16", "--all", "--format=bin"],
                     capture_output=True, check=False)
if hzk.returncode != 0 or hzk.stderr:
    sys.exit(f"FAIL: exit status {hzk.returncode}, {hzk.stderr.decode()!r}")

failures = 0
compared = 0
for index, (area, position, character) in enumerate(gb2312_positions()):
    glyph = hzk.stdout[index * 32:(index + 1) * 32]
    if character is None:
        if glyph != bytes(32):
            failures += 1
            print(f"FAIL: {area:02}{position:02} is no character but its glyph is not empty")
        continue
    compared += 1
    if glyph != unifont_rows(character):
        failures += 1
        print(f"FAIL: {area:02}{position:02} {character} U+{ord(character):04X}: "
              f"{glyph.hex()} != {unifont_rows(character).hex()}")

print(f"{compared} characters compared, {failures} failures; the file {len(hzk.stdout)} bytes")
sys.exit(1 if failures or compared != 7445 or len(hzk.stdout) != 261696 else 0)
