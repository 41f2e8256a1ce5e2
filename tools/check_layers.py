#!/usr/bin/env python3
"""Checks that the product's layers include only downward: core <- ui <- app for the
window, and core <- cli <- lookup, font, convert for the command-line programs (cli/
holds what they share). Inside ui/ and font/ each part is a layer of its own, a folder
that includes only from the parts below it; ui/'s own files (Unit1, which puts the parts
together) see them all, and so does app/; font/'s own (its run and command line) see all
of font/'s.

Every #include of the sources under those folders is resolved as the compiler would
(from the project root, or relative to the including file) and must name a file of its
own layer or of one below it; nothing in them may include from bench/, tests/ or any
other folder of the project, and no source lies in a folder of ui/ that is no part. core/
and the command-line layers include no Qt header either (<Q...>, <qt...>).

Usage: tools/check_layers.py [project root, default: this script's parent folder]
Prints each include that goes up and exits 1 when there is one; exits 0 otherwise.
"""
import os
import re
import sys

# Each layer and the layers it may include from; a layer allows the parts inside it too.
UI_TEXT = {"core", "ui/text"}
UI_INPUT = UI_TEXT | {"ui/input"}
UI_LISTS = UI_INPUT | {"ui/lists"}
ALLOWED = {
    "core": {"core"},
    "ui/text": UI_TEXT,
    "ui/input": UI_INPUT,
    "ui/lists": UI_LISTS,
    "ui/boxes": UI_LISTS | {"ui/boxes"},
    "ui/accessibility": UI_TEXT | {"ui/accessibility"},
    "ui/frame": {"core", "ui/frame"},
    "ui/look": {"core", "ui/look"},
    "ui": {"core", "ui"},
    "app": {"core", "ui", "app"},
    "cli": {"core", "cli"},
    "lookup": {"core", "cli", "lookup"},
    "font": {"core", "cli", "font"},
    "convert": {"core", "cli", "convert"},
}
# font/'s parts, each on the ones below it: the glyphs' types and layouts; the characters
# to make; where glyphs come from; the reader firmwares copy; the formats written.
FONT_GLYPHS = {"core", "cli", "font/glyphs"}
ALLOWED.update({
    "font/glyphs": FONT_GLYPHS,
    "font/characters": FONT_GLYPHS | {"font/characters"},
    "font/sources": FONT_GLYPHS | {"font/sources"},
    "font/reader": {"font/reader"},
    "font/writers": FONT_GLYPHS | {"font/sources", "font/reader", "font/writers"},
})
WITHOUT_QT = {"core", "cli", "lookup", "font", "convert"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|qt)")


def project_folder(root, path):
    """A path's folder relative to the project root ("ui/boxes"), or None outside it."""
    relative = os.path.relpath(os.path.dirname(os.path.normpath(path)), root)
    if relative.startswith(os.pardir):
        return None
    return "" if relative == os.curdir else relative.replace(os.sep, "/")


def layer_of(folder):
    """The layer a project folder lies in: the longest one that holds it, or its top folder."""
    holding = [layer for layer in ALLOWED if folder == layer or folder.startswith(layer + "/")]
    return max(holding, key=len) if holding else folder.split("/", 1)[0]


def has_parts(layer):
    return any(other.startswith(layer + "/") for other in ALLOWED)


def included_layer(root, including_file, delimiter, name):
    """The layer an include names, or None for a header from outside the project."""
    candidates = [os.path.join(root, name)]
    if delimiter == '"':
        candidates.insert(0, os.path.join(os.path.dirname(including_file), name))
    for candidate in candidates:
        if os.path.exists(candidate):
            folder = project_folder(root, candidate)
            return None if folder is None else layer_of(folder)
    # Not there (yet): spelled from the root, as the project spells its includes.
    first = name.replace("\\", "/").split("/", 1)[0]
    if "/" in name and os.path.isdir(os.path.join(root, first)):
        return layer_of(os.path.dirname(name.replace("\\", "/")))
    return None


def allows(allowed, target):
    return any(target == layer or target.startswith(layer + "/") for layer in allowed)


def offences(root):
    for top in sorted({layer.split("/", 1)[0] for layer in ALLOWED}):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, file_name)
                where_folder = project_folder(root, path)
                layer = layer_of(where_folder)
                if where_folder != layer and has_parts(layer):
                    yield f"{os.path.relpath(path, root)}: {where_folder}/ is no part of {layer}/"
                    continue
                allowed = ALLOWED[layer]
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        delimiter, name = match.groups()
                        where = f"{os.path.relpath(path, root)}:{number}"
                        target = included_layer(root, path, delimiter, name)
                        if target is not None and not allows(allowed, target):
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
