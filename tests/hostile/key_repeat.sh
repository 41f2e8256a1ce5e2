#!/usr/bin/env bash
# Holds a key down in each drop-down box for 2,000 repeats, faster than any keyboard
# repeats (a key every 2 ms), and reads the three fields back after each: Down steps
# through the list and runs the chain at each step, Up steps back and stops at the
# first item, and a typed key alternates between completing and clearing. The program
# answers throughout, each event timed.
source "$(dirname "$0")/hostile.sh"

repeats=2000

# hold BOX_X BOX_Y KEY: the key pressed and released 2,000 times in the box, as a held
# key repeats without detectable repeat: press, release, press, ...
hold() {
    local keys=()
    for ((i = 0; i < repeats; i++)); do
        keys+=("$3")
    done
    click "$1" "$2"
    xdotool key --delay 2 "${keys[@]}"
    sync_program
}

# A change of the internal code that leaves it short empties the other two fields.
clear_fields() {
    type_into "${internal_code_box[@]}" "0"
    xdotool key BackSpace
}

start_display
start_program

for box in code character; do
    if [[ $box == code ]]; then
        place=("${code_box[@]}")
    else
        place=("${character_box[@]}")
    fi

    # From an empty box the first Down picks item 0, each further one the next item:
    # item 1999 is 3726, 藕, C5BA.
    clear_fields
    start_latency "$box-down"
    hold "${place[@]}" Down
    expect_no_error
    expect_fields 3726 '藕' C5BA
    stop_latency

    # 2,000 steps up from item 1999 stop at item 0.
    start_latency "$box-up"
    hold "${place[@]}" Up
    expect_no_error
    expect_fields 1601 '啊' B0A1
    stop_latency
done

# In the empty code box 1 completes to 1601; a second 1 finds no code beginning with 11,
# which clears all three fields; and so on: after an even number all are empty.
clear_fields
start_latency code-digit
hold "${code_box[@]}" 1
expect_no_error
expect_fields '' '' ''
stop_latency

# In the empty character box a begins no item and stays; a second makes a text of two
# single-byte characters, which the box clears; after an even number it is empty.
clear_fields
start_latency character-letter
hold "${character_box[@]}" a
expect_no_error
expect_fields '' '' ''
stop_latency

exit_program
report_worst_latency
