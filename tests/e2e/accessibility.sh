#!/usr/bin/env bash
# The program as a screen reader meets it: on a display of the test's own, with a
# session bus and the AT-SPI accessibility bus of its own, accessibility.py reads the
# window through AT-SPI.
# Usage: accessibility.sh PROGRAM OUTPUT_DIR PYTHON ACCESSIBILITY_PY
source "$(dirname "$0")/e2e.sh"
python=$3
reader=$4
start_display
start_accessibility_bus
start_program
"$python" "$reader" "$app_pid" || fail "the screen reader's reading failed"
click "${exit_button[@]}"
wait_exit
echo "ok: exit code 0"
