#!/usr/bin/env bash
# The program on a Wayland desktop: on a headless weston of the test's own it opens its
# window with its title and names its application by the id of its desktop entry, so
# the desktop shows the entry's name and icon for it.
# Usage: wayland.sh PROGRAM APP_ID DESKTOP_ENTRY
set -euo pipefail

program=$1
app_id=$2
desktop_entry=$3
title='常用汉字/区位码/内码 自动转换'

fail() {
    echo "FAIL: $*" >&2
    for log in weston program; do
        [[ -s "$work/$log.log" ]] && { echo "--- $log output:" >&2; tail -n 40 "$work/$log.log" >&2; }
    done
    exit 1
}

[[ "$(basename "$desktop_entry")" == "$app_id.desktop" ]] ||
    fail "the desktop entry $desktop_entry is not named after the id $app_id"
command -v weston >/dev/null || fail "weston is missing: install tools/debian-packages.txt"

work=$(mktemp -d)
weston_pid=
program_pid=
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
    [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-gbcode --idle-time=0 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [[ -S "$XDG_RUNTIME_DIR/wayland-gbcode" ]] && break
    sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/wayland-gbcode" ]] || fail "weston did not start"

# The client's side of the protocol, as Wayland's own debug output shows it.
WAYLAND_DISPLAY=wayland-gbcode QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
shown() {
    grep -qF "xdg_toplevel@" "$work/program.log" && grep -qF "wl_surface@" "$work/program.log" &&
        grep -qE 'wl_surface@[0-9]+\.commit\(\)' "$work/program.log" &&
        grep -qF "set_app_id(" "$work/program.log" && grep -qF "set_title(" "$work/program.log"
}
for _ in $(seq 200); do
    shown && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
done
shown || fail "the program showed no window"
grep -qF "set_app_id(\"$app_id\")" "$work/program.log" ||
    fail "the window's application id is $(grep -o 'set_app_id([^)]*)' "$work/program.log")"
grep -qF "set_title(\"$title\")" "$work/program.log" ||
    fail "the window's title is $(grep -o 'set_title([^)]*)' "$work/program.log")"
echo "ok: the window is titled '$title' with the application id $app_id"
