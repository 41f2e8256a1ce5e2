#!/usr/bin/env python3
"""The command-line programs' man pages as man shows them: troff has nothing to warn of,
a Chinese page never puts a blank between two Chinese characters (a source line broken
between them), and OPTIONS lists each option --help lists, in the page's language.

Usage: man_pages.py PROGRAM PAGE LANGUAGE [PROGRAM PAGE LANGUAGE...]
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

CHINESE = {**ENGLISH, "LANGUAGE": "zh_CN"}
HEADINGS = {"en": ("OPTIONS", "EXIT STATUS"), "zh_CN": ("选项", "退出状态")}
BLANK_BETWEEN_CHINESE = re.compile(r"[\u2e80-\uffff] +[\u2e80-\uffff]")
# A character as the programs name it, "U+570B 國", a blank before what follows.
NAMED_CHARACTER = re.compile(r"U\+[0-9A-F]{4,6} \S ")


def rendered(page):
    result = subprocess.run(["man", "--warnings=w", "-l", page], capture_output=True, text=True,
                            env={**ENGLISH, "MANWIDTH": "80", "MAN_KEEP_FORMATTING": ""})
    return result.stdout, result.stderr


def help_options(program, env):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, env=env,
                          check=True).stdout
    return re.findall(r"^  (?:-[a-z], |    )?(--[a-z0-9-]+)(?:\[?=[A-Z|]+\]?)?  ", text, re.MULTILINE)


def main():
    arguments = sys.argv[1:]
    for program, page, language in zip(arguments[::3], arguments[1::3], arguments[2::3]):
        name = os.path.relpath(page)
        text, warnings = rendered(page)
        check(f"{name}: troff has no warnings", warnings == "", warnings)
        if language == "zh_CN":
            broken = [line.strip() for line in text.splitlines()
                      if BLANK_BETWEEN_CHINESE.search(NAMED_CHARACTER.sub("", line))]
            check(f"{name}: no blank between Chinese characters", not broken, broken[:5])
        start, end = HEADINGS[language]
        section = text.split("\n" + start + "\n", 1)[-1].split("\n" + end + "\n", 1)[0]
        listed = re.findall(r"^ {7}(?:-[a-z], )?(--[a-z0-9-]+)", section, re.MULTILINE)
        wanted = help_options(program, CHINESE if language == "zh_CN" else ENGLISH)
        check(f"{name}: OPTIONS lists --help's options", listed == wanted, f"{listed} != {wanted}")
    finish()


if __name__ == "__main__":
    main()
