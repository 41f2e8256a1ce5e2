#!/usr/bin/env bash
# Qt's fault that UnmaximiseOnWayland mends: a window of fixed size that the compositor
# maximises commits its fixed size, where the protocol asks for the maximised one, and
# weston ends the program for that protocol error. Shown on a bare window (fault_probe)
# with Qt alone and mended, maximised by weston's own key binding (Super+Shift+M); once
# Qt alone lives on, the workaround can go. Usage: fault_maximise_wayland.sh FAULT_PROBE
# OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"

log="$work/protocol.log"
# maximised [--mended]: starts the probe and has weston maximise it.
maximised() {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:fast_unwind_on_malloc=0} \
        WAYLAND_DISPLAY=wayland-gbcode QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        "$program" "$@" >"$log" 2>&1 &
    app_pid=$!
    wait_for 20 "the probe on the screen" grep -qE 'wl_surface@[0-9]+\.attach\(' "$log"
    xdotool key super+shift+m
    wait_for 10 "weston to maximise the probe" grep -qE 'xdg_toplevel@[0-9]+\.configure\([1-9]' "$log"
}
ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}

start_weston
maximised
wait_for 10 "Qt alone to end the maximised probe (if it never does, UnmaximiseOnWayland can go)" ended
wait "$app_pid" || true
app_pid=
error=$(grep -m 1 -oE 'error [0-9]+: .*' "$log") || fail "the probe ended with no protocol error"
echo "ok: Qt alone, the maximised probe ended: $error"

maximised --mended
# A few rounds with weston: a protocol error in what the window drew comes back by then.
for round in 1 2 3 4 5; do
    xdotool mousemove 10 10 mousemove 500 400
    sleep 0.3
done
ended && fail "mended, the maximised probe ended: $(grep -viE '^\[' "$log" | tail -n 2)"
echo "ok: mended, the maximised probe runs on"
