#!/usr/bin/env bash
# Qt's fault that NoResizeOnX11 mends: for a window of fixed size Qt 6.4's Motif hints
# still offer the window manager the resize function and the resize handle. Shown on a
# bare window (fault_probe) with Qt alone and mended; once Qt alone offers no resizing,
# the workaround can go. Usage: fault_resize_x11.sh FAULT_PROBE OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"

# motif_hints [--mended]: the probe window's Motif hints as xprop reads them.
motif_hints() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    app_pid=$!
    local probe
    probe=$(timeout 20 xdotool search --sync --onlyvisible --name '^fault probe$' | head -n 1) ||
        fail "the probe window did not appear"
    xprop -id "$probe" _MOTIF_WM_HINTS
    kill "$app_pid"
    wait "$app_pid" || true
    app_pid=
}

start_bare_display
# flags: functions and decorations; functions: move, close (0x24), and resize (0x02);
# decorations: border, title, menu (0x1a), and the resize handle (0x04).
alone=$(motif_hints)
[[ "$alone" == "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x26, 0x1e, 0x0, 0x0" ]] ||
    fail "Qt alone no longer offers resizing, NoResizeOnX11 can go: $alone"
echo "ok: Qt alone offers resizing: $alone"
mended=$(motif_hints --mended)
[[ "$mended" == "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0" ]] ||
    fail "mended, the hints are $mended"
echo "ok: mended, moving and closing only: $mended"
