#!/usr/bin/env python3
"""The PNG sheet (--format=png) decoded by Pillow: a grid of cells, 16 a row, or with
--all an area a row; in each cell, framed, the glyph at the zoom the manual gives (64
pixels over its larger side, 2 at least), its 1 bits black, the dots those of
--format=text, over the whole font with --all, and AR PL UMing's levels of ink a grey
each, of --format=text's shades; under it the codes' ink; a position with no character
grey.

Usage: font_png.py PROGRAM
Skipped (77) when Unifont's PCF font is not installed.
"""
import io
import os
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
FONT = "--font=" + UNIFONT
FRAME, NO_CHARACTER = 160, 232


def run(arguments, font=FONT):
    done = subprocess.run([PROGRAM, font, *arguments], capture_output=True, check=False,
                          env=ENGLISH)
    return done.returncode, done.stdout, done.stderr.decode()


def text_glyphs(arguments, font=FONT):
    """--format=text's glyphs in order: [(area-position code, rows)]."""
    _, text, _ = run(["--format=text", *arguments], font)
    glyphs = []
    for block in text.decode().split("\n\n"):
        lines = block.removeprefix("\n").removesuffix("\n").split("\n")
        glyphs.append((lines[0].split(" ")[1], lines[1:]))
    return glyphs


class Sheet:
    def __init__(self, png, columns, rows, width, height):
        image = Image.open(io.BytesIO(png))
        self.mode = image.mode
        self.size = image.size
        self.pixels = image.convert("L").tobytes()
        self.cell_width = image.size[0] // columns
        self.cell_height = image.size[1] // rows
        self.columns = columns
        self.zoom = max(2, -(-64 // max(width, height)))
        self.width, self.height = width, height

    def pixel(self, x, y):
        return self.pixels[y * self.size[0] + x]

    def glyph_origin(self, cell):
        """The top left pixel of the glyph of a cell: inside its grey frame."""
        left = cell % self.columns * self.cell_width
        top = cell // self.columns * self.cell_height
        for d in range(min(self.cell_width, self.cell_height)):
            if self.pixel(left + d, top + d) == FRAME:
                return left + d + 1, top + d + 1
        return None

    def rows(self, cell, bits=1):
        """The cell's glyph as --format=text draws it, read at each dot's centre: a 1 bit
        black; with more bits a dot, level l of the full level f the grey 255 - 255 l / f,
        drawn the nearest of five shades."""
        x0, y0 = self.glyph_origin(cell)
        half = self.zoom // 2
        full = (1 << bits) - 1

        def dot(grey):
            if bits == 1:
                return "█" if grey == 0 else "·"
            level = round((255 - grey) * full / 255)
            return " ░▒▓█"[(level * 4 + full // 2) // full]
        return ["".join(dot(self.pixel(x0 + x * self.zoom + half, y0 + y * self.zoom + half))
                        for x in range(self.width)) for y in range(self.height)]

    def label_ink(self, cell):
        """Black pixels below the glyph's frame, in the cell."""
        x0, y0 = self.glyph_origin(cell)
        top = y0 + self.height * self.zoom + 1
        bottom = cell // self.columns * self.cell_height + self.cell_height
        left = cell % self.columns * self.cell_width
        return sum(self.pixel(x, y) == 0 for y in range(top, bottom)
                   for x in range(left, left + self.cell_width))


TEXT = "啊阿埃一丁齄、〓你好，世界的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处理府研质"
for layout in [[], ["--invert", "--scan=pages"]]:
    expected = text_glyphs([*layout, TEXT])
    status, png, stderr = run(["--format=png", *layout, TEXT])
    sheet = Sheet(png, 16, -(-len(expected) // 16), 16, 16)
    check(f"{layout}: a grey PNG of 16 cells a row", status == 0 and stderr == "" and
          sheet.mode == "L" and sheet.size[0] == 16 * sheet.cell_width, (status, stderr))
    check(f"{layout}: each cell's dots, those of --format=text, in the text's order",
          [sheet.rows(i) for i in range(len(expected))] == [rows for _, rows in expected])
    check(f"{layout}: each cell's codes under its glyph",
          all(sheet.label_ink(i) > 0 for i in range(len(expected))))

# Levels of ink in grey: AR PL UMing's outlines anti-aliased, 24 dots, 4 bits a dot.
UMING = "--font=/usr/share/fonts/truetype/arphic/uming.ttc"
if os.path.exists(UMING.split("=")[1]):
    for layout in [["--bpp=4"], ["--bpp=2", "--invert"]]:
        expected = text_glyphs(["--size=24", *layout, TEXT[:20]], UMING)
        status, png, _ = run(["--format=png", "--size=24", *layout, TEXT[:20]], UMING)
        sheet = Sheet(png, 16, 2, 24, 24)
        bits = int(layout[0][-1])
        check(f"{layout}: each cell's levels in grey, those of --format=text",
              status == 0 and [sheet.rows(i, bits) for i in range(len(expected))] ==
              [rows for _, rows in expected])
else:
    print("skipped: levels of ink, AR PL UMing is not installed")

status, png, _ = run(["--format=png", "一"])
sheet = Sheet(png, 1, 1, 16, 16)
x0, y0 = sheet.glyph_origin(0)
check("one glyph: one cell, the glyph 64 pixels across in its frame",
      status == 0 and sheet.pixel(x0 + 64, y0) == FRAME and sheet.pixel(x0 + 63, y0) != FRAME
      and sheet.pixel(x0, y0 + 64) == FRAME)

# Every area a row: the glyphs of the characters, grey where there is none.
expected = dict(text_glyphs(["--all"]))
status, png, _ = run(["--format=png", "--all"])
sheet = Sheet(png, 94, 87, 16, 16)
# The cell of area AA, position PP: row AA - 1, column PP - 1.
drawn = {code: sheet.rows((int(code[:2]) - 1) * 94 + int(code[2:]) - 1) for code in expected}
check(f"--all: {len(drawn)} cells, each character's dots those of --format=text",
      status == 0 and drawn == expected, len(drawn))
empty = set(range(87 * 94)) - {(int(code[:2]) - 1) * 94 + int(code[2:]) - 1 for code in expected}
check(f"--all: the {len(empty)} positions without a character grey",
      all(sheet.pixel(*sheet.glyph_origin(i)) == NO_CHARACTER for i in empty))

finish()
