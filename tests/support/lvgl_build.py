"""LVGL built from its source for the tests that read fonts through it: one version's tree
as a static library, kept in a folder of the build tree and built again only when the tree
is laid out anew, with the objects of the files that lay out glyph descriptions built again
for LV_FONT_FMT_TXT_LARGE."""
import glob
import hashlib
import os
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

CONF = """#ifndef LV_CONF_H
#define LV_CONF_H
#define LV_COLOR_DEPTH 32
#define LV_MEM_CUSTOM 1
#define LV_USE_STDLIB_MALLOC LV_STDLIB_CLIB
#define LV_USE_STDLIB_STRING LV_STDLIB_CLIB
#define LV_USE_STDLIB_SPRINTF LV_STDLIB_CLIB
#define LV_USE_FONT_COMPRESSED 1
#ifndef LV_FONT_FMT_TXT_LARGE
#define LV_FONT_FMT_TXT_LARGE 0
#endif
#define LV_USE_FS_STDIO 1
#define LV_FS_STDIO_LETTER 'A'
#define LV_FS_STDIO_PATH ""
#define LV_FS_STDIO_CACHE_SIZE 0
#define LV_USE_LOG 0
#endif
"""
# The files that lay out glyph descriptions, built again for LV_FONT_FMT_TXT_LARGE.
LARGE_FILES = ("lv_font_fmt_txt.c", "lv_font_loader.c", "lv_binfont_loader.c")


def version_of(root):
    for name in ("include/lvgl/lv_version.h", "lv_version.h", "lvgl.h"):
        path = os.path.join(root, name)
        if os.path.exists(path):
            text = open(path, encoding="utf-8").read()
            found = [re.search(rf"#define LVGL_VERSION_{part} +(\d+)", text)
                     for part in ("MAJOR", "MINOR", "PATCH")]
            if all(found):
                return tuple(int(m.group(1)) for m in found)
    raise ValueError(f"{root}: no LVGL version")


def flags(root, conf):
    return ["-DLV_CONF_INCLUDE_SIMPLE", "-DLV_LVGL_H_INCLUDE_SIMPLE", "-I", conf, "-I", root]


def compile_c(source, obj, extra):
    subprocess.run(["cc", "-c", "-O1", "-w", *extra, source, "-o", obj], check=True,
                   capture_output=True)


def build(root, work):
    """LVGL of root as a library in work, and its objects laid out for LV_FONT_FMT_TXT_LARGE."""
    # A tree laid out anew is built anew.
    stamp = str(os.path.getmtime(os.path.join(root, "lvgl.h")))
    key = hashlib.sha1((os.path.realpath(root) + stamp + CONF).encode()).hexdigest()[:12]
    cache = os.path.join(work, f"lvgl-{os.path.basename(root)}-{key}")
    lib = os.path.join(cache, "liblvgl.a")
    conf = os.path.join(cache, "conf")
    large = os.path.join(cache, "large")
    if not os.path.exists(lib):
        os.makedirs(conf, exist_ok=True)
        os.makedirs(large, exist_ok=True)
        with open(os.path.join(conf, "lv_conf.h"), "w") as out:
            out.write(CONF)
        sources = sorted(glob.glob(os.path.join(root, "src", "**", "*.c"), recursive=True))
        objects = [os.path.join(cache, f"{i}.o") for i in range(len(sources))]
        with ThreadPoolExecutor(max_workers=4) as pool:
            list(pool.map(lambda so: compile_c(so[0], so[1], flags(root, conf)),
                          zip(sources, objects)))
            list(pool.map(lambda s: compile_c(s, os.path.join(large, os.path.basename(s) + ".o"),
                                              ["-DLV_FONT_FMT_TXT_LARGE=1", *flags(root, conf)]),
                          [s for s in sources if os.path.basename(s) in LARGE_FILES]))
        subprocess.run(["ar", "rcs", lib + ".part", *objects], check=True)
        os.rename(lib + ".part", lib)
    return lib, conf, sorted(glob.glob(os.path.join(large, "*.o")))
