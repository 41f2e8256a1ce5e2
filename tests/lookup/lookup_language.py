#!/usr/bin/env python3
"""gbcode-lookup in the user's language: --help, the messages and --steps in Chinese
when the locale says so (LANG, LC_ALL, LC_MESSAGES), from the catalogue built beside
the program, and column names and machine formats the same bytes in every language.

A zh_CN.UTF-8 locale is needed; when the system has none, one is made with localedef
into a folder of the test's own (LOCPATH).

Usage: lookup_language.py PROGRAM
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import WITHOUT_LOCALE, check, chinese_locale, finish  # noqa: E402

PROGRAM = sys.argv[1]


def run(arguments, **environment):
    result = subprocess.run([PROGRAM, *arguments], capture_output=True, timeout=60,
                            env={**WITHOUT_LOCALE, **environment})
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def main():
    with tempfile.TemporaryDirectory() as folder:
        locale = chinese_locale(folder)
        chinese = {**locale, "LANG": "zh_CN.UTF-8"}
        english = {**locale, "LANG": "C.UTF-8"}

        status, stdout, stderr = run(["--help"], **chinese)
        check("LANG=zh_CN.UTF-8: --help in Chinese",
              status == 0 and stdout.startswith("用法：gbcode-lookup") and "示例：" in stdout
              and "参数为区位码" in stdout and stderr == "", stdout[:200])
        options = re.findall(r"^ +(?:-[a-z], )?(--[a-z0-9-]+)", stdout, re.MULTILINE)
        status, stdout, _ = run(["--help"], **english)
        check("LANG=C.UTF-8: --help in English", stdout.startswith("Usage: gbcode-lookup"))
        check("the same options in both", len(options) == 17 and
              options == re.findall(r"^ +(?:-[a-z], )?(--[a-z0-9-]+)", stdout, re.MULTILINE),
              options)
        _, stdout, _ = run(["--help"], **{**english, "LC_MESSAGES": "zh_CN.UTF-8"})
        check("LC_MESSAGES chooses the language", stdout.startswith("用法："))
        _, stdout, _ = run(["--help"], **{**chinese, "LC_ALL": "C.UTF-8"})
        check("LC_ALL over LANG", stdout.startswith("Usage:"))

        check("a message in Chinese",
              run(["--code", "160"], **chinese) ==
              (2, "", "gbcode-lookup: --code 160：应为四位数字 AAPP，如 1601\n"))
        check("a character outside GB2312, named in Chinese",
              run(["--format=c", "國"], **chinese)
              == (1, "", "gbcode-lookup: 参数:1:1：U+570B 國 不在 GB2312 中（出现 1 次）\n"))
        check("--steps in Chinese",
              run(["--steps", "啊"], **chinese) ==
              (0, "区位码：1601，区号 16，位号 01\n"
                  "化为十六进制：区号 16 = 10H，位号 01 = 01H\n"
                  "国标码：10H + 20H = 30H，01H + 20H = 21H，得 3021\n"
                  "机内码：30H + 80H = B0H，21H + 80H = A1H，得 B0A1\n"
                  "Unicode 码位：啊 U+554A\n", ""))

        for arguments in (["啊國"], ["--format=csv", "啊國"], ["--format=json", "--glyph-bytes=32",
                          "啊國"], ["--format=c", "啊"], ["--charset=gbk", "--internal", "87f8"]):
            check(f"{' '.join(arguments)}: the same bytes in Chinese",
                  run(arguments, **chinese)[:2] == run(arguments, **english)[:2])
    finish()


if __name__ == "__main__":
    main()
