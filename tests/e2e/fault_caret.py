"""Qt's fault that ReportCaretAsBox mends, read through AT-SPI as Orca reads it: Qt 6.4
tells that an editable drop-down box has the focus, never that its line edit has it, and
tells the caret moves as the line edit's only, so a screen reader that follows the focus
hears none of them. Run by fault_caret.sh on the bare window of fault_probe, with Qt alone
or mended; once Qt alone tells the caret of the object that has the focus, the workaround
can go.
Usage: fault_caret.py PROBE_PID alone|mended
"""

import subprocess
import sys

from accessibility import application, fail, pump, wait_for
from gi.repository import Atspi


class Events:
    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in ("object:state-changed:focused", "object:text-caret-moved"):
            self.listener.register(kind)

    def on_event(self, event):
        if event.type == "object:text-caret-moved" or event.detail1 == 1:
            self.seen.append((event.type, describe(event.source)))


def describe(node):
    """The node's role, "box's text" for the line edit inside the drop-down box."""
    role = node.get_role_name()
    parent = node.get_parent()
    if role == "text" and parent is not None and parent.get_role_name() == "combo box":
        return "box's text"
    return role


def main():
    pid, mode = int(sys.argv[1]), sys.argv[2]
    wait_for(20, "the probe on the accessibility bus", lambda: application(pid))
    events = Events()
    # The focus goes to the field after the box and comes back to the box.
    subprocess.run(["xdotool", "key", "--delay", "200", "Tab", "shift+Tab"], check=True)
    wait_for(10, "the box's focus", lambda: ("object:state-changed:focused", "combo box")
             in events.seen)
    subprocess.run(["xdotool", "type", "--delay", "100", "16"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "100", "Left", "Left", "Right"], check=True)
    wait_for(10, "the caret moves",
             lambda: ("object:text-caret-moved", "box's text") in events.seen)
    pump(1)
    focused = {role for kind, role in events.seen if kind.startswith("object:state")}
    carets = {role for kind, role in events.seen if kind == "object:text-caret-moved"}
    print(f"focus told of {sorted(focused)}, caret moves of {sorted(carets)}")
    if "box's text" in focused:
        fail("Qt tells the focus of the box's line edit: ReportCaretAsBox can go")
    if "combo box" not in focused:
        fail(f"Qt tells the focus of {sorted(focused)}, not of the box")
    told = "combo box" in carets
    if mode == "alone" and told:
        fail("Qt alone tells the caret moves as the box's: ReportCaretAsBox can go")
    if mode == "mended" and not told:
        fail("mended, the caret moves are not told as the box's")
    print(f"ok: {mode}, the box's caret moves told as the box's: {told}")


if __name__ == "__main__":
    main()
