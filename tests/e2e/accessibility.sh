#!/usr/bin/env bash
# The program as a screen reader meets it: on a display of the test's own, with a
# session bus and the AT-SPI accessibility bus started here as a desktop session starts
# them, accessibility.py reads the window through AT-SPI.
# Usage: accessibility.sh PROGRAM OUTPUT_DIR PYTHON ACCESSIBILITY_PY
source "$(dirname "$0")/e2e.sh"
python=$3
reader=$4
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-daemon "$launcher"; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
done

start_display

bus_pid=
launcher_pid=
trap '[[ -z "$launcher_pid" ]] || kill "$launcher_pid" 2>/dev/null;
      [[ -z "$bus_pid" ]] || kill "$bus_pid" 2>/dev/null; cleanup' EXIT
bus="$XDG_RUNTIME_DIR/bus"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >"$work/bus.log" 2>&1 &
bus_pid=$!
wait_for 10 "the session bus" test -S "$bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
# The launcher owns org.a11y.Bus and starts the accessibility bus, whose registry daemon
# that bus starts when the first client asks for it.
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
wait_for 10 "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
"$python" "$reader" "$app_pid" || fail "the screen reader's reading failed"
click "${exit_button[@]}"
wait_exit
echo "ok: exit code 0"
