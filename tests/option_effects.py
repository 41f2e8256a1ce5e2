#!/usr/bin/env python3
"""Every option a program's --help lists changes what the program does: for each, a
command line without it and the same with it give different output, status or
messages, or, for gbcode-convert, which converts in place, leave different files in a
tree made afresh for each run. An option listed here for no program, or one --help
no longer lists, fails: a new option needs its case below.

Usage: option_effects.py GBCODE-LOOKUP GBCODE-FONT GBCODE-CONVERT
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

LOOKUP, FONT, CONVERT = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
WORK = tempfile.mkdtemp()
HZK16 = os.path.join(WORK, "HZK16")
# Any 256 glyphs of 8 x 16 dots stand for the ASC16 file.
ASC16 = os.path.join(WORK, "ASC16")
UMING = "/usr/share/fonts/truetype/arphic/uming.ttc"


def work_file(name, data):
    path = os.path.join(WORK, name)
    with open(path, "wb") as file:
        file.write(data)
    return path


UTF8 = work_file("utf-8.txt", "啊\n".encode())
GBK = work_file("gbk.txt", "啊國\n".encode("gbk"))
DAMAGED = work_file("damaged.txt", b"\x81\x7f\xb0\xa1\n")

# Each option: (arguments without it, arguments with it).
LOOKUP_CASES = {
    "--code": (["1601"], ["--code", "1601"]),
    "--exchange": (["3021"], ["--exchange", "3021"]),
    "--internal": (["B0A1"], ["--internal", "B0A1"]),
    "--area": ([], ["--area=16"]),
    "--charset": (["--internal", "87F8"], ["--charset=gbk", "--internal", "87F8"]),
    "--format": (["啊"], ["--format=csv", "啊"]),
    "--glyph-bytes": (["啊"], ["--glyph-bytes=32", "啊"]),
    "--steps": (["啊"], ["--steps", "啊"]),
    "--from": (["-i", GBK], ["--from=gbk", "-i", GBK]),
    "--gb18030": (["--charset=gb18030", "--internal", "A6D9"],
                  ["--gb18030=2005", "--charset=gb18030", "--internal", "A6D9"]),
    "--input": ([], ["--input", UTF8]),
    "--strict": (["--from=gbk", "-i", DAMAGED], ["--from=gbk", "--strict", "-i", DAMAGED]),
    "--convert": (["--from=gbk", "-i", GBK], ["--from=gbk", "--convert", "-i", GBK]),
    "--errors": (["--from=gbk", "--convert", "-i", DAMAGED],
                 ["--from=gbk", "--convert", "--errors=replace", "-i", DAMAGED]),
    "--detect": (["-i", GBK], ["--detect", "-i", GBK]),
    "--help": ([], ["--help"]),
    "--version": ([], ["--version"]),
}

GLYPH = ["--font=" + UNIFONT, "一"]
HZK_GLYPH = ["--hzk=" + HZK16, "--size=16", "一"]
# Sources: a C file and a text beside it, and a file in GB2312 (丙).
SOURCES = os.path.join(WORK, "src")
os.makedirs(SOURCES)
for name, content in (("a.c", '"丁"'.encode()), ("b.txt", "七".encode()),
                      ("gb.txt", "丙".encode("gb2312"))):
    with open(os.path.join(SOURCES, name), "wb") as source:
        source.write(content)
FROM_SOURCES = GLYPH[:1] + ["--chars-from=" + SOURCES]
GB2312_FILE = GLYPH[:1] + ["--chars-from=" + os.path.join(SOURCES, "gb.txt")]
FONT_CASES = {
    "--font": (["一"], GLYPH),
    "--hzk": (["--size=16", "一"], ["--hzk=" + HZK16, "--size=16", "一"]),
    "--size": (GLYPH, GLYPH + ["--size=8"]),
    "--first-area": (GLYPH[:1] + ["--all"], GLYPH[:1] + ["--all", "--first-area=16"]),
    "--all": (GLYPH[:1], GLYPH[:1] + ["--all"]),
    "--scan": (GLYPH, GLYPH + ["--scan=columns"]),
    "--bit-order": (GLYPH, GLYPH + ["--bit-order=lsb"]),
    "--invert": (GLYPH, GLYPH + ["--invert"]),
    "--format": (GLYPH, GLYPH + ["--format=text"]),
    "--name": (GLYPH, GLYPH + ["--name=lcd"]),
    "--split": (GLYPH + ["一二三", "--format=u8g2"], GLYPH + ["一二三", "--format=u8g2", "--split=48"]),
    "--hzk-scan": (HZK_GLYPH, HZK_GLYPH + ["--hzk-scan=columns"]),
    "--hzk-bit-order": (HZK_GLYPH, HZK_GLYPH + ["--hzk-bit-order=lsb"]),
    "--chars-from": (GLYPH, GLYPH + ["--chars-from=" + SOURCES]),
    "--include": (FROM_SOURCES, FROM_SOURCES + ["--include=*.c"]),
    "--input-charset": (GB2312_FILE, GB2312_FILE + ["--input-charset=gb2312"]),
    "--set": (GLYPH, GLYPH + ["--set=symbols"]),
    "--charset": (GLYPH, GLYPH + ["--charset=gbk"]),
    "--output": (GLYPH, GLYPH + ["-o", os.path.join(WORK, "glyphs.c")]),
    "--compress": (GLYPH + ["--bpp=4", "--format=lvgl-bin"],
                   GLYPH + ["--bpp=4", "--format=lvgl-bin", "--compress"]),
    "--unicode-index": (GLYPH + ["--format=image"], GLYPH + ["--format=image", "--unicode-index"]),
    "--reader": ([], ["--reader"]),
    "--ascii": (GLYPH, GLYPH + ["--ascii"]),
    "--asc": (HZK_GLYPH + ["--ascii"], HZK_GLYPH + ["--ascii", "--asc=" + ASC16]),
    "--bpp": (GLYPH, GLYPH + ["--bpp=2"]),
    "--face": (["--font=" + UMING, "--size=24", "骨"], ["--font=" + UMING, "--size=24", "--face=1", "骨"]),
    "--hinting": (["--font=" + UMING, "--size=24", "骨"],
                  ["--font=" + UMING, "--size=24", "--hinting=none", "骨"]),
    "--list-faces": (["--font=" + UMING], ["--font=" + UMING, "--list-faces"]),
    "--help": ([], ["--help"]),
    "--version": ([], ["--version"]),
}

# gbcode-convert's runs, each in a tree of its own: UTF-8 (one with a byte-order mark,
# one with U+FE10, whose bytes differ between GB 18030's editions, one with a character
# GBK lacks), GBK, a bad byte after a character, a C file in a folder.
TREE = {"utf-8.txt": "啊\n".encode(), "bom.txt": "\ufeff啊\n".encode(),
        "fe10.txt": "\ufe10\n".encode(), "emoji.txt": "😀\n".encode(),
        "gbk.txt": "啊國\n".encode("gbk"), "bad.txt": b"\xb0\xa1 \x81\x7f\n",
        "sub/x.c": "啊\n".encode()}
CONVERT_CASES = {
    "--to": (["t"], ["--to=gbk", "t"]),
    "--from": (["t"], ["--from=gbk", "t"]),
    "--gb18030": (["--to=gb18030", "t"], ["--gb18030=2005", "--to=gb18030", "t"]),
    "--errors": (["t"], ["--errors=replace", "t"]),
    "--bom": (["t"], ["--bom=remove", "t"]),
    "--include": (["t"], ["--include=*.c", "t"]),
    "--exclude": (["t"], ["--exclude=sub", "t"]),
    "--backup": (["t"], ["--backup", "t"]),
    "--dry-run": (["t"], ["--dry-run", "t"]),
    "--report": (["t"], ["--report=csv", "t"]),
    "--help": ([], ["--help"]),
    "--version": ([], ["--version"]),
}
CONVERT_RUNS = iter(range(1000))


def run_convert(arguments):
    """The run's status, output and messages, and the tree's files after it."""
    folder = os.path.join(WORK, f"convert-{next(CONVERT_RUNS)}")
    for name, data in TREE.items():
        os.makedirs(os.path.dirname(os.path.join(folder, "t", name)), exist_ok=True)
        with open(os.path.join(folder, "t", name), "wb") as file:
            file.write(data)
    result = subprocess.run([CONVERT] + arguments, input=b"", capture_output=True,
                            env=ENGLISH, cwd=folder, timeout=120)
    files = {}
    for root, _, names in os.walk(os.path.join(folder, "t")):
        for name in names:
            with open(os.path.join(root, name), "rb") as file:
                files[os.path.relpath(os.path.join(root, name), folder)] = file.read()
    return result.returncode, result.stdout, result.stderr, files


def run(program, arguments):
    if program == CONVERT:
        return run_convert(arguments)
    result = subprocess.run([program] + arguments, input=b"", capture_output=True, env=ENGLISH,
                            timeout=120)
    return result.returncode, result.stdout, result.stderr


def listed(program):
    text = run(program, ["--help"])[1].decode()
    # The options block: from the first option's line to the blank line after it.
    block = re.search(r"^  (?:-[a-zA-Z], |    )?--.*?(?=\n\n)", text, re.MULTILINE | re.DOTALL)
    return re.findall(r"^  (?:-[a-zA-Z], |    )?(--[a-z0-9-]+)", block.group(0), re.MULTILINE)


def main():
    missing = [font for font in (UNIFONT, UMING) if not os.path.exists(font)]
    if missing:
        print(f"skipped: {missing} not installed")
        sys.exit(77)
    with open(HZK16, "wb") as hzk:
        hzk.write(run(FONT, ["--font=" + UNIFONT, "--all", "--format=bin"])[1])
    with open(ASC16, "wb") as asc:
        asc.write(bytes(range(256)) * 16)
    for program, cases in ((LOOKUP, LOOKUP_CASES), (FONT, FONT_CASES),
                           (CONVERT, CONVERT_CASES)):
        name = os.path.basename(program)
        options = listed(program)
        check(f"{name}: every option --help lists has a case here",
              sorted(options) == sorted(cases),
              f"without a case: {sorted(set(options) - set(cases))}; "
              f"not listed: {sorted(set(cases) - set(options))}")
        for option in options:
            if option in cases:
                without, with_it = cases[option]
                check(f"{name} {option} has an effect", run(program, without) != run(program, with_it))
    finish()


if __name__ == "__main__":
    main()
