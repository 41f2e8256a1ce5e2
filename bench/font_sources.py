#!/usr/bin/env python3
"""A source tree of a firmware for bench/font.sh: folders of C files (.c and .h), in
UTF-8 but one file in ten in GB2312, with string literals of GB2312's ideographs, line
and block comments that hold Chinese too, character literals and code; the same tree
for the same arguments.

Usage: font_sources.py FOLDER MEGABYTES
"""
import os
import random
import sys

root, megabytes = sys.argv[1], int(sys.argv[2])
random.seed(1)
ideographs = [bytes([lead, trail]).decode("gb2312") for lead in range(0xB0, 0xF8)
              for trail in range(0xA1, 0xFF) if not (lead == 0xD7 and trail > 0xF9)]
words = ["count", "value", "buffer", "display", "index", "state", "menu", "item"]


def literal():
    text = "".join(random.choices(ideographs, k=random.randint(2, 8)))
    return '"' + text + random.choice(["", "\\n", ": %d", " "]) + '"'


def line():
    kind = random.random()
    word = random.choice(words)
    if kind < 0.25:
        return f"    show({literal()}, {word});"
    if kind < 0.35:
        return f"    // {word} 注释 {''.join(random.choices(ideographs, k=2))}"
    if kind < 0.40:
        return f'/* {word} "{random.choice(ideographs)}" */'
    if kind < 0.45:
        return f"    char c = '{word[0]}';"
    return f"    int {word}_{random.randint(0, 99)} = {random.randint(0, 9999)} + {word};"


written = 0
count = 0
while written < megabytes << 20:
    folder = os.path.join(root, f"module{count // 100:03d}")
    os.makedirs(folder, exist_ok=True)
    text = "\n".join(['#include "display.h"', "void f(void) {"] +
                     [line() for _ in range(600)] + ["}", ""])
    data = text.encode("gb2312" if count % 10 == 0 else "utf-8")
    with open(os.path.join(folder, f"file{count:05d}.{'c' if count % 3 else 'h'}"), "wb") as f:
        f.write(data)
    written += len(data)
    count += 1
print(f"{count} files, {written} bytes")
