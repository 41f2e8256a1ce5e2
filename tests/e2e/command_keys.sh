#!/usr/bin/env bash
# A key with Alt or the Super key held is a command, not typing: its letter or digit
# types nothing in any field. Each field, emptied, gets the key with the command key
# held and then the same key alone, which shows that the keys reach the field: the
# field holds what the key alone types (typed twice, 1 in the code box would give 11).
source "$(dirname "$0")/e2e.sh"

start_display
start_program

# field name, its place, the key, what the key alone types into the empty field
cases=(
    "code box|${code_box[*]}|1|1601"
    "character box|${character_box[*]}|a|a"
    "internal-code box|${internal_code_box[*]}|b|B"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name place key alone <<<"$case"
    read -r -a at <<<"$place"
    for held in super alt; do
        click "${at[@]}"
        xdotool key --clearmodifiers ctrl+a BackSpace
        xdotool key "$held+$key"
        xdotool key "$key"
        expect_field "$name after $held+$key, then $key" "${at[@]}" "$alone"
    done
done
