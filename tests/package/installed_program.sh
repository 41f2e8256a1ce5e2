#!/usr/bin/env bash
# The installed program, once: type a code, read its character back, exit by the button.
source "$(dirname "$0")/../e2e/e2e.sh"

start_display
start_program
xdotool type --delay 40 "1601"
expect_field "character box" "${character_box[@]}" "啊"
click "${exit_button[@]}"
wait_exit
echo "ok: the installed program ran and exited with 0"
