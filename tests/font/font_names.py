#!/usr/bin/env python3
"""gbcode-font --name: every name that is a C identifier and no C or C++ keyword gives
output that the C compiler (and, for the C format's header, the C++ compiler) builds, in
each format that writes C; a keyword, or a name the output takes from LVGL's headers, is
refused with one line. The LVGL font is built
against LVGL's own headers when GBCODE_LVGL_SOURCE names a checkout of LVGL, else against
the declarations of LVGL's plain text font format that it uses, written out here.

Usage: font_names.py PROGRAM
Skipped (77) when GNU Unifont's PCF font is not installed.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
work = tempfile.mkdtemp()

# LVGL 9's lv_font_fmt_txt declarations as far as a font of the format names them.
LVGL_DECLARATIONS = """#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#define LVGL_VERSION_MAJOR 9
#define LVGL_VERSION_MINOR 2
#define LV_VERSION_CHECK(x, y, z) (x == LVGL_VERSION_MAJOR && y <= LVGL_VERSION_MINOR)
#define LV_ATTRIBUTE_LARGE_CONST
#define LV_FONT_FMT_TXT_LARGE 0
typedef enum { LV_FONT_SUBPX_NONE } lv_font_subpx_t;
typedef enum { LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL, LV_FONT_FMT_TXT_CMAP_SPARSE_FULL,
               LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, LV_FONT_FMT_TXT_CMAP_SPARSE_TINY }
    lv_font_fmt_txt_cmap_type_t;
struct _lv_font_t;
typedef struct { uint32_t bitmap_index : 20; uint32_t adv_w : 12; uint8_t box_w; uint8_t box_h;
                 int8_t ofs_x; int8_t ofs_y; } lv_font_fmt_txt_glyph_dsc_t;
typedef struct { uint32_t range_start; uint16_t range_length; uint16_t glyph_id_start;
                 const uint16_t *unicode_list; const void *glyph_id_ofs_list;
                 uint16_t list_length; lv_font_fmt_txt_cmap_type_t type; }
    lv_font_fmt_txt_cmap_t;
typedef struct { const uint8_t *glyph_bitmap; const lv_font_fmt_txt_glyph_dsc_t *glyph_dsc;
                 const lv_font_fmt_txt_cmap_t *cmaps; const void *kern_dsc; uint16_t kern_scale;
                 uint16_t cmap_num : 9; uint16_t bpp : 4; uint16_t kern_classes : 1;
                 uint16_t bitmap_format : 2; } lv_font_fmt_txt_dsc_t;
typedef struct _lv_font_t {
    bool (*get_glyph_dsc)(const struct _lv_font_t *, void *, uint32_t, uint32_t);
    const void *(*get_glyph_bitmap)(void *, void *);
    int32_t line_height; int32_t base_line; uint8_t subpx : 2; int8_t underline_position;
    int8_t underline_thickness; const void *dsc; const struct _lv_font_t *fallback;
    void *user_data; } lv_font_t;
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *, void *, uint32_t, uint32_t);
const void *lv_font_get_bitmap_fmt_txt(void *, void *);
"""
LVGL = os.environ.get("GBCODE_LVGL_SOURCE")
if LVGL:
    LVGL_FLAGS = ["-DLV_CONF_SKIP", "-DLV_LVGL_H_INCLUDE_SIMPLE", "-I", LVGL]
else:
    with open(os.path.join(work, "lvgl.h"), "w") as f:
        f.write(LVGL_DECLARATIONS)
    LVGL_FLAGS = ["-DLV_LVGL_H_INCLUDE_SIMPLE", "-I", work]
    print("note: LVGL's own headers not given (GBCODE_LVGL_SOURCE); its declarations used")


def run(arguments):
    done = subprocess.run([PROGRAM, "--font=" + UNIFONT, *arguments], capture_output=True,
                          check=False, env=ENGLISH)
    return done.returncode, done.stderr.decode()


def compiles(command):
    done = subprocess.run(command, capture_output=True, text=True, cwd=work)
    return done.returncode == 0, done.stderr[:800]


WARNINGS = ["-Wall", "-Wextra", "-Werror"]
for name in ["FONT_CN_16", "A", "_", "glyph_bitmap", "cmaps", "font_dsc", "font_cn_16"]:
    folder = os.path.join(work, name)
    os.makedirs(folder)
    header = os.path.join(folder, "glyphs.h")
    status, err = run(["--name=" + name, "--ascii", "-o", header, "啊阿"])
    main = os.path.join(folder, "main.c")
    with open(main, "w") as f:
        f.write(f"#define {name.upper()}_DEFINE_DATA\n#include \"glyphs.h\"\n"
                f"int main(void) {{ return {name}_glyph(0xB0A1) == {name}_glyphs[0] &&\n"
                f"    {name}_ascii_glyphs[0][0] == 0 ? 0 : 1; }}\n")
    built = (compiles(["cc", "-std=c99", "-pedantic", *WARNINGS, main, "-o",
                       os.path.join(folder, "c")]) if status == 0 else (False, err))
    check(f"--name={name} --format=c: the header built by the C compiler", built[0], built[1])
    if built[0]:
        ran = subprocess.run([os.path.join(folder, "c")]).returncode
        check(f"--name={name} --format=c: its glyph found by its code", ran == 0, ran)
    built = compiles(["c++", "-std=c++17", *WARNINGS, "-x", "c++", main, "-o",
                      os.path.join(folder, "cpp")])
    check(f"--name={name} --format=c: the header built by the C++ compiler", built[0], built[1])

    lvgl = os.path.join(folder, "font.c")
    status, err = run(["--name=" + name, "--format=lvgl", "--bpp=4", "-o", lvgl, "啊阿"])
    with open(lvgl, "a") as f:
        f.write(f"\nconst lv_font_t *font_of_{name.lower()}(void) {{ return &{name}; }}\n")
    built = (compiles(["cc", "-std=c99", *WARNINGS, "-c", *LVGL_FLAGS, lvgl, "-o",
                       os.path.join(folder, "font.o")]) if status == 0 else (False, err))
    check(f"--name={name} --format=lvgl: the font built by the C compiler", built[0], built[1])

for name in ["int", "class", "char8_t", "_Bool", "and", "lv_font_t", "NULL", "9lives", "a-b"]:
    for output_format in ("c", "lvgl"):
        got = run(["--name=" + name, "--format=" + output_format, "啊"])
        check(f"--name={name} --format={output_format}: refused, one line",
              got == (2, f"gbcode-font: --name={name}: expected --name=PREFIX, a C identifier "
                         "that is no C or C++ keyword nor one of LVGL's names\n"), got)
finish()
