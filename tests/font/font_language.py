#!/usr/bin/env python3
"""gbcode-font in the user's language: --help and the messages in Chinese when the
locale says so (those of glyphs cut off when AR PL UMing is installed), from the catalogue built beside the program; the glyphs, the C source
and the text drawing the same bytes in every language.

A zh_CN.UTF-8 locale is needed; when the system has none, one is made with localedef
into a folder of the test's own (LOCPATH).

Usage: font_language.py PROGRAM
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import WITHOUT_LOCALE, check, chinese_locale, finish  # noqa: E402

PROGRAM = sys.argv[1]
UNIFONT = "--font=/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT.split("=", 1)[1]):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)


def run(arguments, **environment):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, timeout=60,
                          env={**WITHOUT_LOCALE, **environment}, check=False)
    return done.returncode, done.stdout, done.stderr.decode()


with tempfile.TemporaryDirectory() as folder:
    chinese = {**chinese_locale(folder), "LANG": "zh_CN.UTF-8"}
    english = {"LANG": "C.UTF-8"}

    status, stdout, stderr = run(["--help"], **chinese)
    help_text = stdout.decode()
    check("--help in Chinese", status == 0 and help_text.startswith("用法：gbcode-font") and
          "字模取自 FreeType 能读的字体" in help_text and "退出状态：" in help_text and
          stderr == "", help_text[:300])
    check("--help in English", run(["--help"], **english)[1].startswith(b"Usage: gbcode-font"))
    check("a bad size in Chinese", run([UNIFONT, "--size=7", "一"], **chinese) ==
          (2, b"", "gbcode-font: --size=7：应为--size=N 或 --size=WxH，各为 8 至 64\n"))
    check("characters left out, named in Chinese", run([UNIFONT, "國"], **chinese)[::2] ==
          (1, "gbcode-font: U+570B 國 不在 GB2312 中\n"))
    check("a mis-sized HZK file in Chinese",
          run(["--hzk=/dev/null", "--size=16", "一"], **chinese) ==
          (2, b"", "gbcode-font: --hzk=/dev/null：0 字节，应为整数个 16 × 16 点、每个 32 字节的"
                   "字模，从第 1 区起 1 至 8836 个\n"))
    uming = "/usr/share/fonts/truetype/arphic/uming.ttc"
    if os.path.exists(uming):
        # In AR PL UMing's 16-dot strike Ё reaches 2 rows above the cell, μ a column left
        # of it; its outlines' └ at 24 dots a row above and a column right.
        check("glyphs the cell cuts off, named in Chinese",
              run(["--font=" + uming, "Ёμ"], **chinese)[::2] ==
              (1, "gbcode-font: U+03BC μ (0644 A6CC)：丢失了字框左侧 1 列\n"
                  "gbcode-font: U+0401 Ё (0707 A7A7)：丢失了字框上方 2 行\n"))
        check("what a glyph lost on two sides, in Chinese",
              run(["--font=" + uming, "--size=24", "└"], **chinese)[::2] ==
              (1, "gbcode-font: U+2514 └ (0924 A9B8)：丢失了字框上方 1 行，字框右侧 1 列\n"))
    for format in ["c", "bin", "text", "bdf"]:
        arguments = [UNIFONT, f"--format={format}", "你好"]
        check(f"--format={format}: the same bytes in Chinese",
              run(arguments, **chinese) == run(arguments, **english))

finish()
