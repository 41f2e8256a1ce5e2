#!/usr/bin/env python3
"""Writes ui/data/WindowFont.ttf, the window's font built into the program.

Input:  /usr/share/fonts/truetype/arphic/uming.ttc (fonts-arphic-uming), face 0,
        "AR PL UMing CN"; core/data/PinyinReferenceListData.inc for the rows the window
        shows first. Needs python3-fonttools (Debian 12: 4.38).
Output: ui/data/WindowFont.ttf (or the path given as the first argument), family
        "AR PL UMing CN gbcode": the glyphs of GB2312 (rows 1-9 and 16-87), ASCII and
        the program's captions, outlines and metrics byte for byte those of uming, so
        that FreeType draws every one of them exactly as from uming.ttc.

Why: FreeType maps the font file, and the kernel maps at least 64 KB of it around every
glyph touched. In uming.ttc the ~150 glyphs the first paint needs (the captions, the
first rows of the list, and the sample letters the autohinter measures its blue zones
on) lie in 43 places over 17 MB; here they come first, next to each other.

- Glyph order: .notdef, digits, captions, first list rows, autohinter samples, ASCII,
  then the rest in uming's order.
- Every bitmap strike is kept with .notdef only: FreeType takes a strike's line metrics
  for its size and Qt reads hhea/OS/2 metrics only when a font has no EBLC, so the rows
  keep their height; the strikes' bitmaps themselves are never drawn (antialiased text).
- Bounding boxes and head.flags are kept as they are (recalculating them moves outlines
  by a pixel at 12 px). No vertical metrics, no glyph names, no BDF/FFTM.

Licence: the Arphic Public License allows modified fonts (subsetting, reordering,
renaming) under its own terms: this notice and the one written into the name table
(section 2a), the font distributed under the APL and Freely Available (2b), and
ARPHICPL.TXT shipped unaltered beside it (section 1).

Run from the project root: tools/make_window_font.py; --check compares instead of
writing and exits 1 on any difference.
"""
import io
import logging
import os
import re
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTCollection
except ImportError:  # python3-fonttools not installed: nothing to compare with
    sys.exit(77)

from generated_file import parse_arguments, write_or_check

SOURCE = "/usr/share/fonts/truetype/arphic/uming.ttc"
FAMILY = "AR PL UMing CN gbcode"
NOTICE = (" Modified by the gbcode developers in 2026: subset to GB2312 and ASCII, glyphs"
          " reordered, renamed AR PL UMing CN gbcode; under the Arphic Public License.")
CAPTIONS = "区位码常用汉字内码我要离开关于您好常用汉字/区位码/内码 自动转换"
FIRST_LIST_ROWS = 24
# FreeType 2.12's autofitter blue-zone and standard-width samples (af_blue.dat):
# kept, and kept together, so its hinting is the same as with uming.ttc.
AUTOHINT_SAMPLES = (
    "THEZOCQSHEZLOCUSfijkdbhuvxzoescnrxzoescpqgjyo田"
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
    "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说"
    "主些因它想意理生當看着置者自著裡过还进進過道還里面")


def gb2312_characters():
    for lead in range(0xA1, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                yield bytes([lead, trail]).decode("gb2312")
            except UnicodeDecodeError:
                pass


def first_list_rows():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    text = open(os.path.join(root, "core/data/PinyinReferenceListData.inc"), encoding="ascii").read()
    rows = re.findall(r'^\s+"((?:[^"\\]|\\.)*)",', text, re.M)[:FIRST_LIST_ROWS]
    return "".join(bytes(r, "latin1").decode("unicode_escape").encode("latin1")
                   .decode("gb2312") for r in rows)


def options(keep_bitmaps):
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.name_legacy = True
    o.notdef_outline = True
    o.glyph_names = False
    o.prune_unicode_ranges = False
    o.drop_tables += ["BDF ", "FFTM", "vhea", "vmtx", "VORG"]
    if keep_bitmaps:
        o.drop_tables = [t for t in o.drop_tables if t not in ("EBDT", "EBLC", "EBSC")]
    return o


def render():
    first = "0123456789 " + CAPTIONS + first_list_rows() + AUTOHINT_SAMPLES
    characters = set(chr(c) for c in range(0x20, 0x7F)) | set(gb2312_characters())
    characters |= set(first)

    font = TTCollection(SOURCE, recalcBBoxes=False, recalcTimestamp=False).fonts[0]
    assert font["name"].getDebugName(1) == "AR PL UMing CN"
    head_flags = font["head"].flags
    subsetter = subset.Subsetter(options(keep_bitmaps=False))
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)

    order = font.getGlyphOrder()
    cmap = font.getBestCmap()
    front = [".notdef"]
    for c in first + "".join(chr(x) for x in range(0x20, 0x7F)):
        glyph = cmap.get(ord(c))
        if glyph and glyph not in front:
            front.append(glyph)
    for tag in font.keys():
        font[tag]  # every table decompiled while glyph ids still mean the old order
    glyf = font["glyf"]
    for name in order:
        glyf[name].expand(glyf)  # composite glyphs name their components from here on
    placed = set(front)
    new_order = front + [g for g in order if g not in placed]
    font.setGlyphOrder(new_order)
    glyf.glyphOrder = new_order

    strikes = TTCollection(SOURCE, recalcBBoxes=False).fonts[0]
    notdef_only = subset.Subsetter(options(keep_bitmaps=True))
    notdef_only.populate(glyphs=[".notdef"])
    notdef_only.subset(strikes)
    font["EBLC"] = strikes["EBLC"]
    font["EBDT"] = strikes["EBDT"]

    font["post"].formatType = 3.0
    font["head"].flags = head_flags
    names = font["name"]
    for record in names.names:
        if record.nameID == 0:
            record.string = str(record) + NOTICE
        elif record.nameID in (1, 4, 16, 18, 21):
            record.string = FAMILY + (" Light" if record.nameID == 4 else "")
        elif record.nameID == 6:
            record.string = "ARPLUMingCN-gbcode-Light"
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # "BDF not subset"
    check, path = parse_arguments("ui/data/WindowFont.ttf")
    write_or_check(path, render(), check)


if __name__ == "__main__":
    main()
