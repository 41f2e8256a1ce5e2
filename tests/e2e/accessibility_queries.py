"""Random queries of the fields' text interfaces through AT-SPI, as screen readers make
them: the text before, at and after an offset for every boundary, character and range
extents, attribute runs, selections and substrings, at offsets from before the start to
past the end, in every state the fields reach. (Strings by granularity are not asked:
Qt 6.4's AT-SPI bridge does not offer that call, and says so at once.)

Each query must be answered within a second (a hang fails the call, not the test run)
and describe the control's text: a range inside it whose text is the range's. Seeded,
so a failure comes again: GBCODE_QUERY_SEED picks another sequence.
Run by accessibility.sh, which starts the display, the buses and the program.
Usage: accessibility_queries.py PROGRAM_PID
"""

import os
import random
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from accessibility import application, descendants, fail, field_text, fields_of, wait_for  # noqa: E402

QUERIES_PER_CONTROL = 250
BOUNDARIES = [
    Atspi.TextBoundaryType.CHAR,
    Atspi.TextBoundaryType.WORD_START,
    Atspi.TextBoundaryType.WORD_END,
    Atspi.TextBoundaryType.SENTENCE_START,
    Atspi.TextBoundaryType.SENTENCE_END,
    Atspi.TextBoundaryType.LINE_START,
    Atspi.TextBoundaryType.LINE_END,
]


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def paste(text):
    # xclip stays behind to serve the text; it must not hold on to our output.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    keys("ctrl+v")


# The states, each reached from the code box with the focus and all fields empty: how
# many Tabs to the field, what goes into it, and the texts the three fields then show
# (None: whatever the conversion makes of it).
STATES = [
    ("all empty", 0, lambda: None, ["", "", ""]),
    ("1 typed in the code box", 0, lambda: type_text("1"), ["1601", "啊", "B0A1"]),
    ("8794 typed in the code box", 0, lambda: type_text("8794"), ["8794", "齄", "F7FE"]),
    # Code page 936 cannot hold an emoji: the field shows a "?".
    ("an emoji pasted into the character box", 1, lambda: paste("😀"), [None, "?", None]),
    ("b0a typed in the internal-code box", 2, lambda: type_text("b0a"), [None, None, "B0A"]),
]


def shows(frame, expected):
    texts = [field_text(node) for node in fields_of(frame)]
    return all(want is None or want == text for want, text in zip(expected, texts))


def controls(frame):
    """Every control with a text interface: the fields and the boxes' line edits."""
    return [node for node in [frame, *descendants(frame)] if "Text" in node.get_interfaces()]


class Checker:
    def __init__(self, rng):
        self.rng = rng
        self.count = 0

    def timed(self, what, call):
        start = time.monotonic()
        try:
            result = call()
        except GLib.Error as error:
            fail(f"{what}: no answer ({error.message})")
        elapsed = time.monotonic() - start
        if elapsed > 1.0:
            fail(f"{what}: answered after {elapsed:.1f} s")
        self.count += 1
        return result

    def check_range(self, what, text, start, end, content=None):
        if not 0 <= start <= end <= len(text):
            fail(f"{what}: range {start}-{end} outside the text {text!r}")
        if content is not None and content != text[start:end]:
            fail(f"{what}: {content!r} is not the text of {start}-{end} of {text!r}")

    def query(self, node, text):
        rng = self.rng
        offset = rng.randint(-1, len(text) + 1)
        inside = 0 <= offset <= len(text)
        kind = rng.randrange(6)
        name = f"{node.get_role_name()} '{node.get_name()}' holding {text!r}"
        if kind == 0:
            boundary = rng.choice(BOUNDARIES)
            function = rng.choice(["before", "at", "after"])
            call = {"before": Atspi.Text.get_text_before_offset,
                    "at": Atspi.Text.get_text_at_offset,
                    "after": Atspi.Text.get_text_after_offset}[function]
            what = f"{name}: text {function} offset {offset}, {boundary.value_nick}"
            result = self.timed(what, lambda: call(node, offset, boundary))
            if inside:
                self.check_range(what, text, result.start_offset, result.end_offset,
                                 result.content)
                if function == "at" and boundary != Atspi.TextBoundaryType.CHAR \
                   and offset < len(text) \
                   and not result.start_offset <= offset < result.end_offset:
                    fail(f"{what}: {result.start_offset}-{result.end_offset} misses the offset")
        elif kind == 1:
            what = f"{name}: extents of character {offset}"
            extents = self.timed(what, lambda: Atspi.Text.get_character_extents(
                node, offset, Atspi.CoordType.SCREEN))
            if 0 <= offset < len(text) and (extents.width <= 0 or extents.height <= 0):
                fail(f"{what}: empty extents")
        elif kind == 2:
            end = rng.randint(offset, len(text) + 1)
            what = f"{name}: extents of {offset}-{end}"
            self.timed(what, lambda: Atspi.Text.get_range_extents(
                node, offset, end, Atspi.CoordType.SCREEN))
        elif kind == 3:
            what = f"{name}: attribute run at {offset}"
            run = self.timed(what, lambda: Atspi.Text.get_attribute_run(node, offset, False))
            if 0 <= offset < len(text) and not run.start_offset <= offset < run.end_offset:
                fail(f"{what}: run {run.start_offset}-{run.end_offset} misses the offset")
        elif kind == 4:
            what = f"{name}: selections"
            count = self.timed(what, lambda: Atspi.Text.get_n_selections(node))
            for i in range(count):
                selection = self.timed(what, lambda: Atspi.Text.get_selection(node, i))
                self.check_range(what, text, selection.start_offset, selection.end_offset)
        else:
            end = rng.randint(-1, len(text) + 1)
            what = f"{name}: text {offset}-{end}"
            content = self.timed(what, lambda: Atspi.Text.get_text(node, offset, end))
            if 0 <= offset <= end <= len(text) and content != text[offset:end]:
                fail(f"{what}: {content!r}")


def main():
    pid = int(sys.argv[1])
    seed = int(os.environ.get("GBCODE_QUERY_SEED", "17"))
    print(f"seed {seed} (GBCODE_QUERY_SEED)")
    rng = random.Random(seed)
    Atspi.set_timeout(1000, -1)
    app = wait_for(20, "the program on the accessibility bus", lambda: application(pid))
    frame = wait_for(10, "the window", lambda: app.get_child_at_index(0))
    checker = Checker(rng)
    for name, tabs, enter, expected in STATES:
        if tabs:
            keys(*["Tab"] * tabs)
        enter()
        wait_for(10, f"the fields to show {expected} after {name}",
                 lambda: shows(frame, expected))
        nodes = controls(frame)
        for node in nodes:
            text = Atspi.Text.get_text(node, 0, -1)
            for _ in range(QUERIES_PER_CONTROL):
                checker.query(node, text)
        print(f"ok: {name}: {len(nodes)} controls, {checker.count} queries answered so far")
        # Back to the start: the field emptied, which empties the others, and the focus
        # back in the code box.
        keys("ctrl+a", "BackSpace", *["shift+Tab"] * tabs)
        wait_for(10, f"the fields to empty after {name}", lambda: shows(frame, ["", "", ""]))
    print(f"ok: {checker.count} queries, each answered within a second")


if __name__ == "__main__":
    main()
