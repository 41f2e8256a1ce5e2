#!/usr/bin/env python3
"""gbcode-font keeps where a font's glyphs go in their cells between runs
($XDG_CACHE_HOME/gbcode-font), so that a run of a few characters does not read the whole
font: four characters from AR PL UMing's outlines at 24 dots come out as a run of all of
GB2312 draws them, with no place kept, with the place the whole run kept and with the one
their own run kept; a place kept for a font file that has changed since is not used (a
kept place made wrong on purpose shows whether it is); a cache folder that cannot be
made changes nothing.

Skipped (77) when AR PL UMing (fonts-arphic-uming) or WenQuanYi's bitmap fonts
(xfonts-wqy) are not installed.

Usage: font_place_cache.py PROGRAM
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"
WENQUANYI = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf"
FOUR = "你好世界"
if not os.path.exists(UMING) or not os.path.exists(WENQUANYI):
    print("skipped: AR PL UMing (fonts-arphic-uming) or WenQuanYi's bitmap fonts (xfonts-wqy) "
          "are not installed")
    sys.exit(77)


def run(cache, *arguments):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, check=False,
                          env={**ENGLISH, "XDG_CACHE_HOME": cache})
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def glyphs(text):
    """{character: its lines} of --format=text."""
    blocks = [block.strip("\n") for block in re.split(r"\n(?=\S \d{4} )", text)]
    return {block[0]: block for block in blocks if block}


def kept(cache):
    folder = os.path.join(cache, "gbcode-font")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


with tempfile.TemporaryDirectory() as folder:
    cold, whole = os.path.join(folder, "cold"), os.path.join(folder, "whole")
    at24 = ["--font=" + UMING, "--size=24", "--format=text"]
    first = run(cold, *at24, FOUR)
    check("four characters, no place kept: exit 0, nothing said", first[0] == 0 and not first[2],
          first[2])
    status, text, _ = run(whole, *at24, "--set=gb2312")
    whole_glyphs = glyphs(text)
    check("the four as the whole run draws them",
          glyphs(first[1]) == {c: whole_glyphs[c] for c in FOUR})
    check("the whole run kept one place", len(kept(whole)) == 1, kept(whole))
    check("the four with the place the whole run kept", run(whole, *at24, FOUR) == first)
    check("the four with the place their own run kept", len(kept(cold)) == 1 and
          run(cold, *at24, FOUR) == first, kept(cold))

    # A place kept, then made wrong: used while the font is as it was, not once it changed.
    font = os.path.join(folder, "font.pcf")
    shutil.copyfile(WENQUANYI, font)
    # A file changed this close to the run is not kept: its times might not show a write.
    time.sleep(2.1)
    cache = os.path.join(folder, "changed")
    at12 = ["--font=" + font, "--size=12", "--format=text", "啊"]
    right = run(cache, *at12)
    entries = kept(cache)
    check("a font copied 2 s before: its place kept", len(entries) == 1, entries)
    entry = os.path.join(cache, "gbcode-font", entries[0]) if entries else os.devnull
    with open(entry) as f:
        content = f.read()
    place = re.search(r"^place (-?\d+) (-?\d+)\n\Z", content, re.M)
    check("the kept place is the file's last line", place is not None, content)
    if place:
        with open(entry, "w") as f:
            f.write(content[:place.start()] + f"place {int(place[1]) + 3} {place[2]}\n")
        check("a kept place is used while the font is unchanged", run(cache, *at12) != right)
        os.utime(font)
        check("once the font has changed, the place kept before is not used",
              run(cache, *at12) == right)

    unwritable = os.path.join(folder, "a file")
    open(unwritable, "w").close()
    check("a cache folder that cannot be made: the same glyphs, nothing said",
          run(unwritable, *at24, FOUR) == first)
finish()
