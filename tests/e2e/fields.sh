#!/usr/bin/env bash
# Typing into each of the three fields makes the other two follow; what each field shows
# is read back through the clipboard. Saves a screenshot of the window.
source "$(dirname "$0")/e2e.sh"

start_display
map_keysym U963F # 阿
start_program

# The code box has the focus at start: 1 completes to 1601.
xdotool type --delay 40 "1"
expect_field "code box" "${code_box[@]}" "1601"
expect_field "character box" "${character_box[@]}" "啊"
expect_field "internal-code box" "${internal_code_box[@]}" "B0A1"

type_into "${character_box[@]}" "阿"
expect_field "code box" "${code_box[@]}" "1602"
expect_field "internal-code box" "${internal_code_box[@]}" "B0A2"

# Typed in lower case, shown in upper case.
type_into "${internal_code_box[@]}" "c3c3"
expect_field "internal-code box" "${internal_code_box[@]}" "C3C3"
expect_field "code box" "${code_box[@]}" "3535"
expect_field "character box" "${character_box[@]}" "妹"

# The window as a user sees it, frame included: 1601 again, and a row picked in the
# reference list by typing its syllable.
type_into "${code_box[@]}" "1601"
click 60 150
xdotool type --delay 40 "ba"
mkdir -p "$out_dir"
import -window "$(frame_of "$window")" "$out_dir/screenshot.png"
echo "ok: screenshot in $out_dir/screenshot.png"
