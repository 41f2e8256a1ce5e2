#!/usr/bin/env bash
# Pastes a megabyte (1 MiB of UTF-8) into each field and reads the three fields back:
# each field keeps the first 32767 characters, each chain ends where the conversion
# rules say on what was kept, the error box quotes what the internal-code box holds (the
# ends of it, as a message that long is shown), the program answers throughout, each
# event timed, and it ends with exit code 0.
#
# Usage: paste_megabyte.sh PROGRAM OUTPUT_DIR EVENT_LATENCY
source "$(dirname "$0")/hostile.sh"

megabyte=1048576
# A megabyte of each kind, written by the shell alone: a text is doubled until it is
# long enough, then cut.
repeat_to() {
    local LC_ALL=C
    local text=$1 size=$2
    while ((${#text} < size)); do
        text=$text$text
    done
    printf %s "${text:0:size}"
}
repeat_to '啊' $((megabyte / 3 * 3)) >"$work/characters"
printf ' ' >>"$work/characters"
repeat_to 1601 $megabyte >"$work/digits"
field_limit=32767
# A megabyte each, with what matters in the part a field keeps.
{
    repeat_to ' ' 16000
    printf 1601
    repeat_to ' ' $((megabyte - 16004))
} >"$work/blanks"
repeat_to B0A1 $megabyte >"$work/internal"
{
    repeat_to 0 $((field_limit - 2))
    printf C3
    repeat_to Z $((megabyte - field_limit))
} >"$work/zeros"
for file in characters digits blanks internal zeros; do
    (($(stat -c %s "$work/$file") == megabyte)) || fail "$file is not a megabyte"
done

start_display
start_program

# All fields empty: the character box keeps 32767 times 啊, which is no table
# character; its first character goes on to the internal code, which brings the
# character box back to that one character.
start_latency character
paste_file "${character_box[@]}" "$work/characters"
expect_no_error
expect_fields 1601 '啊' B0A1
stop_latency

# Over 1601: 32767 digits are no code, so every field ends empty.
start_latency code-digits
paste_file "${code_box[@]}" "$work/digits"
expect_no_error
expect_fields '' '' ''
stop_latency

# 1601 between blanks: trimmed, what the code box keeps is 1601.
start_latency code-blanks
paste_file "${code_box[@]}" "$work/blanks"
expect_no_error
expect_fields 1601 '啊' B0A1
stop_latency

# Over 1601: B0A1 over and over is no internal code (too many digits); the error
# message quotes the high part, the first two digits and all from the fifth on, and the
# box shows its first and last 120 characters; the other two fields keep what they
# showed.
start_latency internal
paste_file "${internal_code_box[@]}" "$work/internal"
wait_for 20 "the error box" error_box_shown
box=$(xdotool search --onlyvisible --name "^$error_caption\$" | head -n 1)
wait_for 20 "the error box to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $box ]"
text=$(box_text)
xdotool key Return
wait_for 20 "the error box to close" sh -c "! xdotool search --onlyvisible --name '^$error_caption\$'"
wait_for 20 "the window to be active again" sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]"
expect_no_error
field_bytes "${internal_code_box[@]}" "$work/kept"
cmp -s "$work/kept" <(head -c $field_limit "$work/internal") ||
    fail "the internal-code box kept $(stat -c %s "$work/kept") bytes, not the first $field_limit of the paste"
kept=$(cat "$work/kept")
message="'\$${kept:0:2}${kept:4}' is not a valid integer value."
grep -qxF "${message:0:120}…${message: -120}" <<<"$text" ||
    fail "the error box does not show the ends of the message on the $field_limit bytes kept: ${text:0:300}"
echo "ok: the error box shows the ends of the message on the $field_limit bytes kept"
expect_bytes "code box" "${code_box[@]}" 1601
expect_bytes "character box" "${character_box[@]}" '啊'
stop_latency

# Zeros and C3, then Z: the box keeps up to C3. From six digits on, both bytes are the
# last two digits, C3 C3 (妹).
start_latency internal-zeros
paste_file "${internal_code_box[@]}" "$work/zeros"
expect_no_error
expect_fields 3535 '妹' C3C3
stop_latency

exit_program
report_worst_latency
