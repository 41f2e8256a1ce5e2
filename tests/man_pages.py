#!/usr/bin/env python3
"""The command-line programs' man pages as man shows them: troff has nothing to warn of,
a Chinese page never puts a blank between two Chinese characters (a source line broken
between them), OPTIONS lists each option --help lists, in the page's language, and the
hand-written rest of the page cannot drift from the program: every option it names is
one the program has (or, after another program's name, that program's), every word it
gives an option is one the program takes, and the English and Chinese pages name the
same options.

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
# An option named in the text, with the word given it: "--format=csv", "-o".
NAMED_OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z0-9-]*|-[a-z])(?![\w-])(?:=([a-z0-9][a-z0-9-]*)\b(?!_))?")
# Another program, whose options follow its name.
OTHER_PROGRAM = re.compile(r"(gbcode-[a-z]+|grep|iconv|lv_font_conv|bdfconv)\s+$")


def rendered(page):
    result = subprocess.run(["man", "--warnings=w", "-l", page], capture_output=True, text=True,
                            env={**ENGLISH, "MANWIDTH": "80", "MAN_KEEP_FORMATTING": ""})
    return result.stdout, result.stderr


def help_options(program, env):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, env=env,
                          check=True).stdout
    return re.findall(r"^  (?:-[a-z], |    )?(--[a-z0-9-]+)(?:\[?=[A-Z|]+\]?)?  ", text, re.MULTILINE)


def short_names(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, env=ENGLISH,
                          check=True).stdout
    return dict(re.findall(r"^  -([a-z]), (--[a-z0-9-]+)", text, re.MULTILINE))


def words_of(program, option):
    """The words an option takes, as the program's message lists them; None for any value."""
    result = subprocess.run([program, option + "=\u2400"], capture_output=True, text=True,
                            env=ENGLISH)
    found = re.search(re.escape(option) + r"=((?:[a-z0-9-]+, )*[a-z0-9-]+ or [a-z0-9-]+)$",
                      result.stderr.strip())
    return re.split(r", | or ", found.group(1)) if found else None


def named_options(program, text):
    """The options the page names as this program's, each with the words given it."""
    name = os.path.basename(program)
    named = {}
    for line in text.splitlines():
        for match in NAMED_OPTION.finditer(line):
            other = OTHER_PROGRAM.search(line[:match.start()])
            if other and other.group(1) != name:
                continue
            named.setdefault(match.group(1), set())
            if match.group(2):
                named[match.group(1)].add(match.group(2))
    return named


def main():
    arguments = sys.argv[1:]
    options_named = {}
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

        # A word troff hyphenated at a line's end whole again, the lines one.
        whole = re.sub(r"\s+", " ", re.sub(r"\u2010\n *", "", text))
        shorts = short_names(program)
        named = {shorts.get(option[1:], option): words
                 for option, words in named_options(program, whole).items()}
        unknown = sorted(set(named) - set(wanted))
        check(f"{name}: every option it names is the program's", not unknown, unknown)
        bad_words = {}
        for option, words in named.items():
            takes = words_of(program, option) if words and option in wanted else None
            if takes is not None and not words <= set(takes):
                bad_words[option] = sorted(words - set(takes))
        check(f"{name}: every word it gives an option is the program's", not bad_words, bad_words)
        options_named.setdefault(program, {})[language] = set(named)
    for program, by_language in options_named.items():
        if len(by_language) == 2:
            english, chinese = by_language["en"], by_language["zh_CN"]
            check(f"{os.path.basename(program)}: the English and Chinese pages name the same "
                  "options", english == chinese,
                  f"only in English: {sorted(english - chinese)}; "
                  f"only in Chinese: {sorted(chinese - english)}")
    finish()


if __name__ == "__main__":
    main()
