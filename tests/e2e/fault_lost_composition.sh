#!/usr/bin/env bash
# Qt's fault that ForgetLostComposition mends: a composition the input method has given
# up (Escape) stops showing, but Qt 6.4's ibus plugin keeps it and commits it on the next
# focus change. Shown on the bare window of fault_probe with the real ibus and its
# libpinyin engine, with Qt alone and mended (the box's composition taken as the
# window's boxes take it); once Qt alone commits nothing, the workaround can go.
# Usage: fault_lost_composition.sh FAULT_PROBE OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"

# given_up [--mended]: in the box, which has the focus, composes "a", gives it up and
# moves on with Tab. The probe writes each text the box and the field are given.
given_up() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    app_pid=$!
    local probe
    probe=$(timeout 20 xdotool search --sync --onlyvisible --name '^fault probe$' | head -n 1) ||
        fail "the probe window did not appear"
    wait_for 10 "the probe to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $probe ]"
    # The engine's first answer can take a while: it loads its dictionaries.
    xdotool key a
    sleep 2
    xdotool key Escape
    sleep 0.5
    xdotool key Tab
}
stop_probe() {
    kill "$app_pid"
    wait "$app_pid" || true
    app_pid=
}

start_display
start_input_method
given_up
wait_for 10 "Qt alone to commit the given-up composition (if it never does, ForgetLostComposition can go)" \
    grep -qF "box: 1601阿" "$work/program.log"
stop_probe
echo "ok: Qt alone, the given-up composition was committed on Tab: $(grep -E '^box: ' "$work/program.log")"
given_up --mended
sleep 2
stop_probe
given=$(grep -E '^(box|field): ' "$work/program.log" | tr '\n' ' ') || true
[[ -z "$given" ]] || fail "mended, the fields were given: $given"
echo "ok: mended, the fields were given nothing"
