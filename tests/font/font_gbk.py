#!/usr/bin/env python3
"""--charset=gbk and gb18030: the characters and codes of GBK's table against Python's gbk
codec and iconv's CP936 and GBK over every pair, and of GB 18030 against Python's gb18030
codec with the 2022 edition's 18 swaps; the glyphs of all 21,886 of --set=gbk from GNU
Unifont against its .hex source; the flash image of them read back by gbfont.h compiled
by the C compiler, by internal code and by UTF-8; the C format compiled and searched by its
own gbfont_glyph; --chars-from taking GBK's characters; what stays GB2312 refused.

Usage: font_gbk.py PROGRAM SOURCE_DIR
Skipped (77) when Unifont's PCF font or its .hex source is not installed.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from gb_sets import SWAPS_2022, cp936_private_use, python  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402
from reference import UNIFONT_PCF, unifont_hzk16, unifont_installed, unifont_rows  # noqa: E402

PROGRAM, SOURCE = sys.argv[1:3]
if not unifont_installed():
    print("skipped: GNU Unifont's PCF font or its .hex source is not installed")
    sys.exit(77)
FONT = "--font=" + UNIFONT_PCF
work = tempfile.mkdtemp()

PAIRS = [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF)
         if trail != 0x7F]
# GBK's characters that code page 936 gives private-use code points: ḿ, ǹ, the twelve
# ideographic description characters and 〾 (A989-A995), and row FE's 80.
PRIVATE_USE_GBK = ({b"\xA8\xBC", b"\xA8\xBF"} | {bytes([0xA9, t]) for t in range(0x89, 0x96)} |
                   {bytes([0xFE, t]) for t in range(0x50, 0xA1) if t != 0x7F})


def run(arguments, stdin=b""):
    done = subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True, check=False,
                          env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def text_blocks(text):
    """--format=text's glyphs in order: [(character, area-position code, code, rows)]."""
    blocks = []
    for block in text.decode().split("\n\n"):
        lines = block.removeprefix("\n").removesuffix("\n").split("\n")
        character, area_position, code, _ = lines[0].split(" ")
        blocks.append((character, area_position, code, lines[1:]))
    return blocks


def lacking(stderr):
    """The characters the source has no glyph for, as the messages name them:
    {code: character}."""
    named = {}
    for line in stderr.splitlines():
        if " has no glyph in " in line:
            # gbcode-font: U+E7C7  (A8BC) has no glyph in FONT
            before = line.split(" has no glyph in ")[0].split(": ", 1)[1]
            code_point = int(before.split(" ")[0][2:], 16)
            named[before.rsplit("(", 1)[1].rstrip(")").split(" ")[-1]] = chr(code_point)
    return named


def rows_of(data):
    """HZK16 rows of two bytes as --format=text draws them."""
    return ["".join("█" if (data[2 * y + x // 8] >> (7 - x % 8)) & 1 else "·" for x in range(16))
            for y in range(16)]


# All of GBK's table from Unifont, which has every character but the 95 of private use.
status, out, err = run([FONT, "--charset=gbk", "--set=gbk", "--format=text"])
blocks = text_blocks(out)
missing = lacking(err)
table = {code: character for character, _, code, _ in blocks} | missing
check("--set=gbk: 21,886 characters, the 95 Unifont lacks named, exit status 1",
      len(table) == 21886 and len(missing) == 95 and status == 1 and
      len(err.splitlines()) == 95, (len(table), len(missing), status, err[:300]))
written_codes = [code for _, _, code, _ in blocks]
check("--set=gbk: in the order of the codes", written_codes == sorted(written_codes))

by_python = {pair.hex().upper(): python(pair, "gbk") for pair in PAIRS}
by_python = {code: c for code, c in by_python.items() if c is not None}
check("Python's gbk codec decodes 21,791 pairs, all of them GBK's with the same characters",
      len(by_python) == 21791 and all(table.get(code) == c for code, c in by_python.items()))
private_use = cp936_private_use()
others = {code: c for code, c in table.items() if code not in by_python}
check("the other 95: A8BC, A8BF, A989-A995, FE50-FEA0, at code page 936's private-use code "
      "points",
      set(others) == {pair.hex().upper() for pair in PRIVATE_USE_GBK} and
      all(c == private_use[bytes.fromhex(code)] for code, c in others.items()),
      sorted(others)[:5])
# iconv a pair a line; -c drops what it cannot convert, leaving the line empty.
for charset in ("CP936", "GBK"):
    decoded = subprocess.run(["iconv", "-c", "-f", charset, "-t", "UTF-8"],
                             input=b"\n".join(PAIRS) + b"\n", capture_output=True).stdout
    lines = decoded.decode().split("\n")[:-1]
    by_iconv = {pair.hex().upper(): c for pair, c in zip(PAIRS, lines) if c}
    check(f"iconv's {charset} decodes the same 21,791 pairs to the same characters",
          len(lines) == len(PAIRS) and by_iconv == by_python, len(by_iconv))
area_codes = {code: area for _, area, code, _ in blocks}
check("the area-position code of GB2312's characters, '-' for the others",
      all(area == ("-" if python(bytes.fromhex(code), "gb2312") is None else
                   f"{int(code[:2], 16) - 0xA0:02d}{int(code[2:], 16) - 0xA0:02d}")
          for code, area in area_codes.items()))
check("every glyph of the 21,791 that of Unifont's .hex source",
      all(rows == rows_of(unifont_rows(c)) for c, _, _, rows in blocks))
glyph_rows = {code: rows for _, _, code, rows in blocks}

# GB 18030-2022's pairs: Python's gb18030 codec but the 2005 edition's swap at A8BC and
# 2022's 18.
status, out, err = run([FONT, "--charset=gb18030", "--set=gbk", "--format=text"])
table_18030 = {code: c for c, _, code, _ in text_blocks(out)} | lacking(err)
expected = {}
for code in table:
    pair = bytes.fromhex(code)
    swapped = SWAPS_2022.get(int(code, 16))
    expected[code] = (chr(swapped[0]) if swapped else "ḿ" if code == "A8BC" else
                      python(pair, "gb18030"))
check("--charset=gb18030 --set=gbk: the same 21,886 codes, GB 18030-2022's characters",
      table_18030 == expected,
      [(k, table_18030.get(k), v) for k, v in expected.items() if table_18030.get(k) != v][:5])

# Four-byte codes: Python's gb18030 encodes the characters of the BMP the same in both
# editions but the 18 swaps' code points.
FOUR = "À㐀ÿ"
status, out, err = run([FONT, "--charset=gb18030", "--format=text", "丂" + FOUR + "啊"])
blocks_18030 = text_blocks(out)
check("gb18030: the pairs first, then four-byte codes in order, each as Python encodes it",
      status == 0 and [(c, code) for c, _, code, _ in blocks_18030] ==
      [("丂", "8140"), ("啊", "B0A1")] +
      sorted((c, c.encode("gb18030").hex().upper()) for c in FOUR),
      (status, err, [b[:3] for b in blocks_18030]))
for form in ("c", "image"):
    status, out, err = run([FONT, "--charset=gb18030", "--format=" + form, "丂À"])
    check(f"gb18030 --format={form}: a character of four bytes named, the others written",
          status == 1 and err == f"gbcode-font: U+00C0 À ({'À'.encode('gb18030').hex().upper()}"
          "): its code has four bytes, and this format's index holds codes of two\n" and
          out != b"", err)

# The image of all of GBK's codes read by gbfont.h, compiled as a firmware compiles it.
reader = os.path.join(work, "read_image")
compiled = subprocess.run(
    ["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-I",
     os.path.join(SOURCE, "font", "reader"), "-o", reader,
     os.path.join(SOURCE, "tests", "font", "read_image.c")],
    capture_output=True, text=True, check=False)
check("gbfont.h compiles with -std=c99 -Wall -Wextra -Werror -pedantic", compiled.returncode == 0,
      compiled.stderr)
status, image, err = run([FONT, "--charset=gbk", "--set=gbk", "--format=image",
                          "--unicode-index"])
path = os.path.join(work, "gbk.img")
with open(path, "wb") as f:
    f.write(image)


def read_image(*arguments):
    done = subprocess.run([reader, path, *arguments], capture_output=True, check=False)
    glyphs = []
    for line in done.stdout.decode().splitlines():
        if line in ("ok", "not found", "bad UTF-8", "no Unicode table") or line.startswith(
                "open: "):
            glyphs.append((line, []))
        else:
            glyphs[-1][1].append(line)
    return done.returncode, glyphs


codes = sorted(glyph_rows)
read_status, glyphs = read_image("--codes", *codes, *sorted(missing), "8000", "817F", "AAA1")
check("the image: every one of the 21,791 glyphs found by its GBK code, those of text; the "
      "others not found",
      read_status == 0 and glyphs == [("ok", glyph_rows[c]) for c in codes] +
      [("not found", [])] * 98, (read_status, len(glyphs)))
text = "".join(table[c] for c in codes)
read_status, glyphs = read_image(text)
check("the image: every glyph found by its character in UTF-8",
      read_status == 0 and glyphs == [("ok", glyph_rows[c]) for c in codes], read_status)

# The C format's own search, compiled: the glyph of each GBK code.
SAMPLE = "丂國啊齄兀鸁〇"
status, header, err = run([FONT, "--charset=gbk", "--format=c", SAMPLE])
with open(os.path.join(work, "glyphs.h"), "wb") as f:
    f.write(header)
main = os.path.join(work, "main.c")
with open(main, "w") as f:
    f.write('#define GBFONT_DEFINE_DATA\n#include "glyphs.h"\n#include <stdio.h>\n'
            "int main(int argc, char **argv) {\n"
            "    for (int i = 1; i < argc; ++i) {\n"
            "        unsigned code;\n"
            "        sscanf(argv[i], \"%x\", &code);\n"
            "        const unsigned char *glyph = gbfont_glyph((unsigned short)code);\n"
            "        for (int b = 0; glyph != 0 && b < GBFONT_GLYPH_BYTES; ++b) {\n"
            "            printf(\"%02x\", glyph[b]);\n"
            "        }\n"
            "        printf(\"\\n\");\n"
            "    }\n"
            "    return 0;\n"
            "}\n")
binary = os.path.join(work, "main")
compiled = subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-o",
                           binary, main], capture_output=True, text=True, check=False)
sample_codes = [c.encode("gbk").hex().upper() for c in SAMPLE]
found = subprocess.run([binary, *sample_codes, "AAA1"], capture_output=True, text=True).stdout
check("--format=c --charset=gbk: compiles, and gbfont_glyph finds each GBK code's glyph",
      compiled.returncode == 0 and header.startswith(b"/* GBK glyphs of 16 x 16 dots") and
      found.split("\n")[:-1] == [bytes(unifont_rows(c)).hex() for c in SAMPLE] + [""],
      (compiled.stderr, found[:200]))

# --chars-from takes the set's characters; a user-defined pair's private-use code point,
# a character beyond GBK and code page 936's single-byte euro sign are named.
source = os.path.join(work, "strings.c")
with open(source, "w", encoding="utf-8") as f:
    f.write('const char *s = "丂國啊\ue000𠀀€";\n')
for charset, written, outside in [
        ("gbk", "丂國啊", ["U+E000 \ue000", "U+20000 𠀀", "U+20AC €"]),
        ("gb2312", "啊", ["U+4E02 丂", "U+570B 國", "U+E000 \ue000", "U+20000 𠀀", "U+20AC €"])]:
    status, out, err = run([FONT, "--charset=" + charset, "--chars-from=" + source,
                            "--format=text"])
    name = "GBK" if charset == "gbk" else "GB2312"
    check(f"--charset={charset} --chars-from: its characters, the others named",
          status == 1 and "".join(c for c, _, _, _ in text_blocks(out)) == written and
          [" ".join(line.split(": ", 2)[2].split()) for line in err.splitlines()] ==
          [f"{c} is not in {name}" for c in outside], err)

# An HZK file holds GB2312's glyphs alone: GBK's others are named as lacking, not read
# from a GB2312 position.
hzk = os.path.join(work, "HZK16")
with open(hzk, "wb") as f:
    f.write(unifont_hzk16())
status, out, err = run(["--hzk=" + hzk, "--charset=gbk", "--format=text", "丂啊ⅰ"])
check("--hzk --charset=gbk: GB2312's glyphs, GBK's others named as lacking",
      status == 1 and [c for c, _, _, _ in text_blocks(out)] == ["啊"] and
      "U+4E02 丂 (8140) has no glyph" in err and "U+2170 ⅰ (A2A1) has no glyph" in err, err)

# What stays GB2312, and --set=gbk without a set that holds it: one line, exit status 2.
for arguments, message in [
        (["--charset=gbk", "--format=bin", "啊"],
         "--charset=gbk: expected gb2312 with --format=bin and --all"),
        (["--charset=gb18030", "--all", "--format=image"],
         "--charset=gb18030: expected gb2312 with --format=bin and --all"),
        (["--set=gbk"], "--set=gbk: expected --charset=gbk or gb18030 too"),
        (["--charset=big5", "啊"], "--charset=big5: expected")]:
    status, out, err = run([FONT, *arguments])
    check(f"{' '.join(arguments)}: refused in one line",
          status == 2 and out == b"" and len(err.splitlines()) == 1 and
          err.startswith("gbcode-font: " + message), err)
finish()
