#!/usr/bin/env bash
# Qt's fault that ReportCaretAsBox mends (see fault_caret.py), on a display, session bus
# and AT-SPI bus of the test's own, with Qt alone and mended.
# Usage: fault_caret.sh FAULT_PROBE OUTPUT_DIR PYTHON FAULT_CARET_PY
source "$(dirname "$0")/e2e.sh"
python=$3
reader=$4
start_display
start_accessibility_bus
for mode in alone mended; do
    flag=()
    [[ "$mode" == alone ]] || flag=(--mended)
    "$program" "${flag[@]}" >"$work/program.log" 2>&1 &
    app_pid=$!
    "$python" "$reader" "$app_pid" "$mode" || fail "the caret's reading failed"
    kill "$app_pid"
    wait "$app_pid" || true
    app_pid=
done
