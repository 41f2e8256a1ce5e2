#!/usr/bin/env python3
"""Checks that the product's layers include only downward: core <- ui <- app for the
window, and core <- cli <- lookup, font for the command-line programs (cli/ holds what
they share).

Every #include of the sources under those folders is resolved as the compiler would
(from the project root, or relative to the including file) and must name a file of its
own layer or of one below it; nothing in them may include from bench/, tests/ or any
other folder of the project. core/ and the command-line layers include no Qt header
either (<Q...>, <qt...>).

Usage: tools/check_layers.py [project root, default: this script's parent folder]
Prints each include that goes up and exits 1 when there is one; exits 0 otherwise.
"""
import os
import re
import sys

# Each layer and the layers it may include from.
ALLOWED = {
    "core": {"core"},
    "ui": {"core", "ui"},
    "app": {"core", "ui", "app"},
    "cli": {"core", "cli"},
    "lookup": {"core", "cli", "lookup"},
    "font": {"core", "cli", "font"},
}
WITHOUT_QT = {"core", "cli", "lookup", "font"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|qt)")


def top_folder(root, path):
    """The project folder a path lies in, or None when it lies outside the project."""
    relative = os.path.relpath(os.path.normpath(path), root)
    if relative.startswith(os.pardir):
        return None
    return relative.split(os.sep, 1)[0]


def included_folder(root, including_file, delimiter, name):
    """The project folder an include names, or None for a header from outside the project."""
    candidates = [os.path.join(root, name)]
    if delimiter == '"':
        candidates.insert(0, os.path.join(os.path.dirname(including_file), name))
    for candidate in candidates:
        if os.path.exists(candidate):
            return top_folder(root, candidate)
    # Not there (yet): spelled from the root, as the project spells its includes.
    first = name.replace("\\", "/").split("/", 1)[0]
    if "/" in name and os.path.isdir(os.path.join(root, first)):
        return first
    return None


def offences(root):
    for layer, allowed in ALLOWED.items():
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, file_name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        delimiter, name = match.groups()
                        where = f"{os.path.relpath(path, root)}:{number}"
                        target = included_folder(root, path, delimiter, name)
                        if target is not None and target not in allowed:
                            yield f"{where}: {layer}/ includes {name} from {target}/"
                        elif layer in WITHOUT_QT and delimiter == "<" and QT_HEADER.match(name):
                            yield f"{where}: {layer}/ includes the Qt header {name}"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), os.pardir))
    found = list(offences(root))
    for offence in found:
        print(offence)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
