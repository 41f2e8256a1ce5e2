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

PROGRAM = sys.argv[1]
PCF = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
HEX = "/usr/share/unifont/unifont.hex"

if not (os.path.exists(PCF) and os.path.exists(HEX)):
    print("skipped: Unifont's PCF font or .hex source is not installed")
    sys.exit(77)

hex_glyphs = {}
with open(HEX, encoding="ascii") as source:
    for line in source:
        code, bits = line.strip().split(":")
        hex_glyphs[int(code, 16)] = bytes.fromhex(bits)


def expected(character):
    bits = hex_glyphs[ord(character)]
    if len(bits) == 16:  # 8 x 16: each row a byte, the right half empty
        return b"".join(bytes([row, 0]) for row in bits)
    return bits


hzk = subprocess.run([PROGRAM, "--font=" + PCF, "--size=16", "--all", "--format=bin"],
                     capture_output=True, check=False)
if hzk.returncode != 0 or hzk.stderr:
    sys.exit(f"FAIL: exit status {hzk.returncode}, {hzk.stderr.decode()!r}")

failures = 0
compared = 0
for area in range(1, 88):
    for position in range(1, 95):
        pair = bytes([0xA0 + area, 0xA0 + position])
        index = (area - 1) * 94 + position - 1
        glyph = hzk.stdout[index * 32:(index + 1) * 32]
        try:
            pair.decode("gb2312")
        except UnicodeDecodeError:
            if glyph != bytes(32):
                failures += 1
                print(f"FAIL: {area:02}{position:02} is no character but its glyph is not empty")
            continue
        character = pair.decode("gbk")
        compared += 1
        if glyph != expected(character):
            failures += 1
            print(f"FAIL: {area:02}{position:02} {character} U+{ord(character):04X}: "
                  f"{glyph.hex()} != {expected(character).hex()}")

print(f"{compared} characters compared, {failures} failures; the file {len(hzk.stdout)} bytes")
sys.exit(1 if failures or compared != 7445 or len(hzk.stdout) != 261696 else 0)
