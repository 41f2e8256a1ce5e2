#!/usr/bin/env bash
# An internal code that is not hexadecimal brings up the error box, captioned with the
# application title; after OK the program goes on.
source "$(dirname "$0")/e2e.sh"

start_display
start_program
caption=$(basename "$program")

xdotool type --delay 40 "1"
type_into "${internal_code_box[@]}" "G0A"
# The fourth character makes the code long enough to convert.
xdotool type "1"
wait_box "$caption"
text=$(box_text)
grep -qxF "$caption" <<<"$text" || fail "caption: $text"
grep -qxF "'\$G0' is not a valid integer value." <<<"$text" || fail "message: $text"
grep -qxF "OK" <<<"$text" || fail "buttons: $text"
echo "ok: error box '$caption': '\$G0' is not a valid integer value."
xdotool key Return
wait_for 10 "the error box to close" sh -c "! xdotool search --onlyvisible --name '^$caption\$'"
wait_for 10 "the window to be active again" sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]"

expect_field "internal-code box" "${internal_code_box[@]}" "G0A1"
type_into "${internal_code_box[@]}" "b0a2"
expect_field "code box" "${code_box[@]}" "1602"
expect_field "character box" "${character_box[@]}" "阿"
