"""What a screen reader reads of the running program, through AT-SPI as Orca reads it.

Run by accessibility.sh, which starts the display, the session bus, the accessibility
bus and the program. Checks the accessible tree (the window a frame named by its title,
each field named by its caption and labelled by it) and the focus events as Tab moves
from field to field, over empty fields and over filled ones.
Usage: accessibility.py PROGRAM_PID
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TITLE = "常用汉字/区位码/内码 自动转换"
CAPTIONS = ["区位码", "常用汉字", "内码"]
BUTTONS = ["我要离开", "关于"]
# The pinyin list has no caption; it is named by what it lists.
LIST_NAME = "拼音检字表"
# The fields under their captions, in the focus order: role and what they show once 1
# has been typed into the code box.
FIELDS = [
    ("combo box", "1601"),
    ("combo box", "啊"),
    ("text", "B0A1"),
]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets the bus deliver what it has for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(seconds, what, check):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        pump(0.05)
    fail(f"timed out waiting for {what}")


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


# Lists are not entered: their rows are thousands of items.
LISTS = {Atspi.Role.LIST, Atspi.Role.LIST_BOX, Atspi.Role.TABLE, Atspi.Role.TREE}


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        if child.get_role() not in LISTS:
            yield from descendants(child)


def labelled_by(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def describe(node):
    return f"{node.get_role_name()} '{node.get_name()}'"


def has_text(node):
    return "Text" in node.get_interfaces()


def field_text(node):
    if not has_text(node):
        # A combo box: its text is its editable child's.
        node = next((child for child in descendants(node) if has_text(child)), None)
    return Atspi.Text.get_text(node, 0, -1) if node is not None else None


def fields_of(frame):
    """The three fields, found by what labels them, in the order of CAPTIONS."""
    found = {}
    for node in descendants(frame):
        for caption in labelled_by(node):
            found.setdefault(caption, node)
    missing = [c for c in CAPTIONS if c not in found]
    if missing:
        seen = [f"{describe(n)} labelled by {labelled_by(n)}" for n in descendants(frame)]
        fail(f"no field labelled by {missing}; the tree: {seen}")
    return [found[c] for c in CAPTIONS]


def check_fields(frame, filled):
    for node, caption, (role, shown) in zip(fields_of(frame), CAPTIONS, FIELDS):
        if node.get_role_name() != role:
            fail(f"the field labelled {caption} is a {node.get_role_name()}, not a {role}")
        if node.get_name() != caption:
            fail(f"the field labelled {caption} is named '{node.get_name()}'")
        # A screen reader that reads a combo box as one piece (Orca's flat review) reads
        # its text, so each field has one of its own.
        if not has_text(node):
            fail(f"the field {caption} has no text of its own")
        text = field_text(node)
        expected = shown if filled else ""
        if text != expected:
            fail(f"the field {caption} reads '{text}', expected '{expected}'")
        print(f"ok: {role} '{caption}', labelled by {caption}, reads '{text}'")


class FocusWatch:
    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            self.events.append((event.source.get_role_name(), event.source.get_name()))

    def tab_to(self, role, name):
        """Presses Tab and waits for the focus event of the next field."""
        self.events.clear()
        subprocess.run(["xdotool", "key", "Tab"], check=True)

        def arrived():
            return (role, name) in self.events

        wait_for(10, f"focus on {role} '{name}' (events: {self.events})", arrived)
        print(f"ok: Tab, focus event on {role} '{name}'")


def main():
    pid = int(sys.argv[1])
    app = wait_for(20, "the program on the accessibility bus", lambda: application(pid))
    frame = wait_for(10, "the window", lambda: app.get_child_at_index(0))
    if frame.get_role() != Atspi.Role.FRAME or frame.get_name() != TITLE:
        fail(f"the window is {describe(frame)}, expected frame '{TITLE}'")
    print(f"ok: the window is a frame named '{TITLE}'")

    check_fields(frame, filled=False)
    # The buttons take no focus, but stay in the tree to be read and pressed.
    buttons = {n.get_name(): n for n in descendants(frame) if n.get_role_name() == "push button"}
    for caption in BUTTONS:
        button = buttons.get(caption)
        if button is None or "Action" not in button.get_interfaces() \
           or Atspi.Action.get_n_actions(button) == 0:
            fail(f"no button '{caption}' to press in the tree: {list(buttons)}")
        print(f"ok: push button '{caption}' with an action")
    watch = FocusWatch()
    # The code box has the focus at start; Tab goes round the fields and the list.
    watch.tab_to("combo box", "常用汉字")
    watch.tab_to("text", "内码")
    watch.tab_to("list", LIST_NAME)
    watch.tab_to("combo box", "区位码")

    subprocess.run(["xdotool", "type", "1"], check=True)
    wait_for(10, "the code box to show 1601", lambda: field_text(fields_of(frame)[0]) == "1601")
    check_fields(frame, filled=True)
    watch.tab_to("combo box", "常用汉字")
    watch.tab_to("text", "内码")


if __name__ == "__main__":
    main()
