#!/usr/bin/env bash
# The window on Wayland keeps its size and the program keeps running whatever is asked of
# the frame: weston (nested in a virtual X display of the test's own, for its keyboard
# and pointer) maximises it and shows it full screen by its own key bindings, and the
# maximise button of Qt's title bar asks for the maximised state through the protocol.
# The close box then ends the program with exit code 0. The client's side of the
# protocol is read from Wayland's own debug output.
# Usage: wayland_frame.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"

start_weston

# Not program.log, which a failure prints whole: the protocol is thousands of lines.
log="$work/protocol.log"
# In the sanitizer build: Mesa's EGL, which Qt's Wayland plugin sets up, leaves a buffer
# of a driver it has unloaded by the exit; only the full unwind reaches libEGL_mesa,
# which the leak suppressions name.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:fast_unwind_on_malloc=0} \
    WAYLAND_DISPLAY=wayland-gbcode QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$program" >"$log" 2>&1 &
app_pid=$!

running() {
    kill -0 "$app_pid" 2>/dev/null ||
        fail "the program ended: $(grep -viE '^\[' "$log" | tail -n 5)"
}
count() {
    grep -cE "$1" "$log" || true
}
# The size of the window's frame as the client last gave it.
frame_size() {
    grep -oE 'set_window_geometry\([0-9]+, [0-9]+, [0-9]+, [0-9]+\)' "$log" | tail -n 1 |
        sed -E 's/.*\(([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\)/\3 x \4/'
}
# The window is on the screen in the normal state once, after line FROM of the log, a
# configure of the normal state (no size of the compositor's) has been acknowledged and
# a buffer attached after that.
settled_after() {
    kill -0 "$app_pid" 2>/dev/null || return 0 # for running to say
    awk -v from="$1" 'NR > from && /xdg_toplevel@[0-9]+\.configure\(0, 0,/ {normal = 1; acked = 0}
        normal && /ack_configure\(/ {acked = 1}
        acked && /wl_surface@[0-9]+\.attach\(/ {found = 1} END {exit !found}' "$log"
}
more_than() {
    kill -0 "$app_pid" 2>/dev/null || return 0
    (($(count "$1") > $2))
}
sized='xdg_toplevel@[0-9]+\.configure\([1-9]'

wait_for 20 "the window on the screen" settled_after 0
running
size=$(frame_size)
[[ "$size" == "243 x 244" ]] || fail "the frame is $size, expected 243 x 244 (237 x 211 and Qt's title bar)"
echo "ok: the window is on the screen, its frame $size"

# sized_by WHAT COMMAND...: COMMAND makes the compositor configure the window with a size
# of its own (maximised or full screen); the window must come back at its size.
sized_by() {
    local what=$1
    shift
    local before line
    before=$(count "$sized")
    "$@"
    wait_for 10 "weston to configure the window $what" more_than "$sized" "$before"
    running
    line=$(grep -nE "$sized" "$log" | tail -n 1 | cut -d: -f1)
    wait_for 20 "the window back in the normal state" settled_after "$line"
    running
    # One more round with weston: a protocol error in what the window drew comes back by then.
    xdotool mousemove 10 10 mousemove 500 400
    sleep 0.5
    running
    size=$(frame_size)
    [[ "$size" == "243 x 244" ]] || fail "$what: the frame is $size"
    echo "ok: $what, the program runs on with its frame at $size"
}

sized_by "maximised by weston (Super+Shift+M)" xdotool key super+shift+m
sized_by "full screen by weston (Super+Shift+F)" xdotool key super+shift+f

# Where the window stands: the pointer is moved over the output until it enters the
# window's surface; the enter event gives the point within the surface.
locate_window() {
    local x y entered point
    for y in 100 220 340 460 580 700; do
        for x in 60 180 300 420 540 660 780 900; do
            entered=$(count 'wl_pointer@[0-9]+\.enter\(')
            xdotool mousemove "$x" "$y"
            sleep 0.2
            if (($(count 'wl_pointer@[0-9]+\.enter\(') > entered)); then
                point=$(grep -oE 'wl_pointer@[0-9]+\.enter\([0-9]+, [^,]+, [0-9.]+, [0-9.]+\)' "$log" |
                    tail -n 1 | sed -E 's/.*, ([0-9]+)\.[0-9]*, ([0-9]+)\.[0-9]*\)/\1 \2/')
                read -r px py <<<"$point"
                window_x=$((x - px))
                window_y=$((y - py))
                return
            fi
            xdotool mousemove 2 2
        done
    done
    fail "the pointer found no window"
}

# Qt's title bar: 30 pixels high over a 3-pixel border, buttons 18 pixels wide with 5
# between them from the right: close, maximise, minimise.
locate_window
requests=$(count 'set_maximized\(')
sized_by "maximised by the title bar's maximise button" \
    xdotool mousemove $((window_x + 243 - 3 - 36 - 5 + 9)) $((window_y + 15)) click 1
(($(count 'set_maximized\(') > requests)) || fail "the maximise button asked for nothing"

locate_window
xdotool mousemove $((window_x + 243 - 3 - 18 + 9)) $((window_y + 15)) click 1
wait_exit
echo "ok: the close box ended the program with exit code 0"
