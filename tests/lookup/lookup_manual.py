#!/usr/bin/env python3
"""The options gbcode-lookup --help lists, from the program's one description of them,
are those that each man page (English and Chinese) describes, with the same values.

Usage: lookup_manual.py PROGRAM MANPAGE...
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH  # noqa: E402

PROGRAM, MANPAGES = sys.argv[1], sys.argv[2:]


def help_options():
    """--help's options: "  --format=FORMAT  ..." gives ("--format", "FORMAT"); "  -o,
    --output=FILE" and the long options beside such short ones count too."""
    text = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True, env=ENGLISH,
                          check=True).stdout
    return sorted(re.findall(r"^  (?:-[a-z], |    )?(--[a-z-]+)(?:=([A-Z]+))?  ", text, re.MULTILINE))


def manual_options(path):
    """The options of the page's option section: ".BI \\-\\-format= FORMAT" and ".B \\-\\-code"
    as tagged paragraphs (.TP)."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    sections = re.split(r"^\.SH ", text, flags=re.MULTILINE)
    options = next(s for s in sections if s.startswith(("OPTIONS", "选项")))
    found = re.findall(r"^\.TP\n\.BI? (\\-\\-[a-z\\-]+)(=)?(?: ([A-Z]+))?$", options, re.MULTILINE)
    return sorted((name.replace("\\-", "-"), value) for name, _, value in found)


def main():
    wanted = help_options()
    print("--help:", wanted)
    failures = 0
    for path in MANPAGES:
        got = manual_options(path)
        if got != wanted:
            failures += 1
            print(f"FAIL: {path}: {got}")
        else:
            print(f"ok: {path}")
    sys.exit(1 if failures or len(wanted) < 9 else 0)


if __name__ == "__main__":
    main()
