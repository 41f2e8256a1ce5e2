"""The checks of every GB2312 glyph gbcode-font makes from a font (the HZK file of
--all) against the font's own glyphs as a reader other than the program gives them.

check_whole_font, for a reader that places the glyphs: they are all the reader's moved
by one shift for the whole font (found from the glyphs, not asked of the program), but
for the dots beyond the cell; the shift is a best one: along each axis no other fits
more of the glyphs whole. check_glyph_by_glyph, for a reader whose places are not to be
trusted: each glyph is the reader's wherever it is, but for what its message says the
cell cut off. Both: each glyph that loses dots is named on standard error with the rows
and columns lost, each character the font lacks named and its glyph empty, nothing else
named, and the exit status 1 exactly when something is."""
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check  # noqa: E402
from reference import gb2312_positions  # noqa: E402

# The dots a byte of a row lights, the first in its highest bit.
_DOTS_OF_BYTE = [[x for x in range(8) if value >> (7 - x) & 1] for value in range(256)]
# The words of what a glyph lost, in the order of (above, below, left, right).
_SIDES = [("row", "above the cell"), ("row", "below the cell"), ("column", "left of the cell"),
          ("column", "right of the cell")]


def _name(character, area, position):
    return (f"U+{ord(character):04X} {character} "
            f"({area:02}{position:02} {0xA0 + area:02X}{0xA0 + position:02X})")


def _lost_message(character, area, position, lost):
    sides = ", ".join(f"{count} {unit}{'' if count == 1 else 's'} {where}"
                      for count, (unit, where) in zip(lost, _SIDES) if count)
    return f"gbcode-font: {_name(character, area, position)}: lost {sides}"


def _box(dots):
    """The first and last column and the first and last row of a set of (x, y)."""
    xs = [x for x, _ in dots]
    ys = [y for _, y in dots]
    return min(xs), max(xs), min(ys), max(ys)


def _normalised(dots):
    left, _, top, _ = _box(dots)
    return {(x - left, y - top) for x, y in dots}


def _most_whole(extents, cell):
    """The most of the extents (first, last dot) one offset fits whole in the cell."""
    starts = collections.Counter()
    for first, last in extents:
        for offset in range(-first, cell - last):
            starts[offset] += 1
    return max(starts.values(), default=0)


def _run(program, label, font, size, glyphs):
    """Runs --all; returns the standard error's lines, the exit status, the lines naming
    the characters the font lacks (checking their glyphs are empty), and the glyphs made
    of the others, {character: (area, position, set of (x, y))}."""
    width, height = size
    run = subprocess.run([program, "--font=" + font, f"--size={width}x{height}", "--all",
                          "--format=bin"], capture_output=True, check=False, env=ENGLISH)
    stride = (width + 7) // 8
    made = {}
    lacking = []
    for index, (area, position, character) in enumerate(gb2312_positions()):
        if character is None:
            continue
        glyph = run.stdout[index * stride * height:(index + 1) * stride * height]
        dots = {(byte % stride * 8 + x, byte // stride) for byte, value in enumerate(glyph)
                for x in _DOTS_OF_BYTE[value]}
        if character in glyphs:
            made[character] = (area, position, dots)
        else:
            lacking.append(f"gbcode-font: {_name(character, area, position)} has no glyph in "
                           f"{font}")
            check(f"{label}: {character}, which the font lacks, has an empty glyph", not dots)
    return run.stderr.decode().splitlines(), run.returncode, lacking, made


def _check_named(label, lines, status, named):
    check(f"{label}: the characters the font lacks named, then each glyph cut off with what "
          "it lost, nothing else", lines == named,
          "".join([f"\n  not expected: {line}" for line in lines if line not in named][:5]) +
          "".join([f"\n  not named: {line}" for line in named if line not in lines][:5]))
    check(f"{label}: exit status 1 exactly when something is named",
          status == (1 if lines else 0), status)


def check_whole_font(program, label, font, size, glyphs):
    """glyphs: {character: set of (x, y) dots} of every GB2312 character the font has,
    x and y from one origin for all of them, y down (others are not read). size:
    (width, height). Returns the shift found, (dx, dy), and the characters cut off."""
    width, height = size
    lines, status, lacking, made = _run(program, label, font, size, glyphs)
    # The shift: the one most glyphs show between their tops and left edges.
    boxes = {character: _box(glyphs[character]) for character in made if glyphs[character]}
    shifts = collections.Counter(
        (_box(dots)[0] - boxes[c][0], _box(dots)[2] - boxes[c][2])
        for c, (_, _, dots) in made.items() if dots and c in boxes)
    dx, dy = shifts.most_common(1)[0][0]

    differing = []
    clipped = []
    for character, (area, position, dots) in made.items():
        moved = {(x + dx, y + dy) for x, y in glyphs[character]}
        inside = {(x, y) for x, y in moved if 0 <= x < width and 0 <= y < height}
        if dots != inside:
            differing.append(character)
        if moved != inside:
            left, right, top, bottom = _box(moved)
            lost = (max(0, -top), max(0, bottom - height + 1), max(0, -left),
                    max(0, right - width + 1))
            clipped.append((character, _lost_message(character, area, position, lost)))
    check(f"{label}: every glyph is the font's own, moved by ({dx}, {dy})", not differing,
          f"{len(differing)} differ: {''.join(differing[:30])}")
    _check_named(label, lines, status, lacking + [line for _, line in clipped])

    for axis, shift, cell in [(0, dx, width), (2, dy, height)]:
        extents = [box[axis:axis + 2] for box in boxes.values()]
        whole = sum(1 for first, last in extents if 0 <= first + shift and last + shift < cell)
        most = _most_whole(extents, cell)
        check(f"{label}: no other {'column' if axis == 0 else 'row'} offset fits more glyphs "
              "whole", whole == most, f"{whole} < {most}")
    print(f"{label}: {len(made)} glyphs compared, moved by ({dx}, {dy}), {len(clipped)} cut off, "
          f"{len(lacking)} lacking")
    return (dx, dy), "".join(character for character, _ in clipped)


def check_glyph_by_glyph(program, label, font, size, glyphs):
    """glyphs as for check_whole_font, but each from an origin of its own. A glyph named
    as cut off must reach the edges named, and be the reader's with as many rows and
    columns taken off there. Returns the characters cut off."""
    width, height = size
    lines, status, lacking, made = _run(program, label, font, size, glyphs)
    said = {}
    for line in lines:
        if match := re.fullmatch(r"gbcode-font: U\+[0-9A-F]+ (.) \(\d+ [0-9A-F]+\): lost (.*)",
                                 line):
            lost = [0, 0, 0, 0]
            for side in match[2].split(", "):
                count, unit, where = side.split(" ", 2)
                lost[_SIDES.index((unit.rstrip("s"), where))] = int(count)
            said[match[1]] = tuple(lost)
    differing = []
    for character, (area, position, dots) in made.items():
        above, below, left, right = said.get(character, (0, 0, 0, 0))
        expected = _normalised(glyphs[character]) if glyphs[character] else set()
        if expected:
            _, last_x, _, last_y = _box(expected)
            expected = {(x, y) for x, y in expected
                        if left <= x <= last_x - right and above <= y <= last_y - below}
        reaches = not dots or all(
            not count or edge in {x if axis == 0 else y for x, y in dots}
            for count, axis, edge in [(above, 1, 0), (below, 1, height - 1), (left, 0, 0),
                                      (right, 0, width - 1)])
        if (_normalised(dots) if dots else set()) != (
                _normalised(expected) if expected else set()) or not reaches:
            differing.append(character)
    check(f"{label}: every glyph is the font's own, but for what the cell cut off",
          not differing, f"{len(differing)} differ: {''.join(differing[:30])}")
    _check_named(label, lines, status,
                 lacking + [_lost_message(c, made[c][0], made[c][1], said[c])
                            for c in made if c in said])
    print(f"{label}: {len(made)} glyphs compared, {len(said)} cut off, {len(lacking)} lacking")
    return "".join(said)
