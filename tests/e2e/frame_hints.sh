#!/usr/bin/env bash
# The window's frame under X11: its Motif hints offer the window manager moving and
# closing only, with a border and a title bar holding the system menu and the close box
# (no resize function, no resize handle, no minimise or maximise box); openbox offers no
# resizing or maximising for it, and a double click on its title bar (openbox's maximise)
# leaves it at its size. Usage: frame_hints.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"

start_display
start_program

hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
# flags: functions and decorations; functions: move, close; decorations: border, title, menu.
[[ "$hints" == "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0" ]] ||
    fail "the window's Motif hints: $hints"
echo "ok: $hints"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    [[ "$actions" != *"_NET_WM_ACTION_$action"* ]] || fail "openbox allows $action: $actions"
done
[[ "$actions" == *_NET_WM_ACTION_CLOSE* && "$actions" == *_NET_WM_ACTION_MOVE* ]] ||
    fail "openbox does not allow moving and closing: $actions"
echo "ok: openbox allows neither resizing nor maximising"

before=$(frame_geometry "$window")
read -r left right top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d , | awk '{print $3, $4, $5, $6}')
read -r fx fy fw _ <<<"$before"
xdotool mousemove $((fx + fw / 3)) $((fy + top / 2)) click --repeat 2 --delay 80 1
# The window manager has dealt with the clicks once it answers a request of its own.
xdotool set_num_desktops 1
wait_for 10 "the window manager" sh -c '[ "$(xdotool get_num_desktops)" = 1 ]'
after=$(frame_geometry "$window")
[[ "$after" == "$before" ]] || fail "a double click on the title bar moved the frame from $before to $after"
[[ "$(xprop -id "$window" _NET_WM_STATE)" != *MAXIMIZED* ]] || fail "the window is maximised"
echo "ok: a double click on the title bar leaves the frame at $after"

click "${exit_button[@]}"
wait_exit
