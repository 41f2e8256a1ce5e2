#!/usr/bin/env bash
# Pastes a megabyte (1 MiB of UTF-8) into each field and reads the three fields back:
# each chain ends where the conversion rules say, the error box quotes what the
# internal-code box holds, and the program ends with exit code 0.
#
# Usage: paste_megabyte.sh PROGRAM OUTPUT_DIR EVENT_LATENCY [strict]
# Known faults, which only the strict run checks (see CMakeLists.txt):
# - with a megabyte in it, a field holds the event loop for over half a second (the
#   line edit lays out and draws the whole text on each change and each blink of the
#   caret), far beyond the 100 ms that an event may take; the plain run only checks
#   that the program does not hang (5 s);
# - the internal-code box keeps only the first 32767 characters of a paste; the plain
#   run only checks that it keeps the start of the paste and that the error box quotes
#   what it kept.
source "$(dirname "$0")/hostile.sh"
strict=${4:-}
if [[ -n "$strict" ]]; then
    limit=$latency_limit_ms
else
    limit=$hang_limit_ms
fi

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
half=$(((megabyte - 4) / 2))
{
    repeat_to ' ' $half
    printf 1601
    repeat_to ' ' $half
} >"$work/blanks"
repeat_to B0A1 $megabyte >"$work/internal"
{
    repeat_to 0 $((megabyte - 2))
    printf C3
} >"$work/zeros"
for file in characters digits blanks internal zeros; do
    (($(stat -c %s "$work/$file") == megabyte)) || fail "$file is not a megabyte"
done

start_display
start_program

# All fields empty: the character box gets 349525 times 啊 and a blank, which is no
# table character; its first character goes on to the internal code, which brings the
# character box back to that one character.
start_latency character
paste_file "${character_box[@]}" "$work/characters"
expect_no_error
expect_fields 1601 '啊' B0A1
stop_latency "$limit"

# Over 1601: a megabyte of digits is no code, so every field ends empty.
start_latency code-digits
paste_file "${code_box[@]}" "$work/digits"
expect_no_error
expect_fields '' '' ''
stop_latency "$limit"

# 1601 between half a megabyte of blanks on each side: trimmed, it is 1601.
start_latency code-blanks
paste_file "${code_box[@]}" "$work/blanks"
expect_no_error
expect_fields 1601 '啊' B0A1
stop_latency "$limit"

# Over 1601: B0A1 over and over is no internal code (too many digits); the error box
# quotes the high part, the first two digits and all from the fifth on, and the other
# two fields keep what they showed.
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
kept=$(stat -c %s "$work/kept")
if [[ -n "$strict" ]]; then
    ((kept == megabyte)) || fail "the internal-code box kept $kept of $megabyte bytes"
fi
if ((kept < 11)) || ! cmp -s -n "$kept" "$work/kept" "$work/internal"; then
    fail "the internal-code box kept $kept bytes that are not the start of the paste"
fi
kept_text=$(cat "$work/kept")
grep -qxF "'\$${kept_text:0:2}${kept_text:4}' is not a valid integer value." <<<"$text" ||
    fail "the error box does not quote the high part of the $kept bytes kept: ${text:0:300}"
echo "ok: the error box quotes the high part of the $kept bytes kept"
expect_bytes "code box" "${code_box[@]}" 1601
expect_bytes "character box" "${character_box[@]}" '啊'
stop_latency "$limit"

if [[ -n "$strict" ]]; then
    # Zeros and C3: from six digits on, both bytes are the last two digits, C3 C3 (妹).
    start_latency internal-zeros
    paste_file "${internal_code_box[@]}" "$work/zeros"
    expect_no_error
    expect_fields 3535 '妹' C3C3
    stop_latency "$limit"
fi

exit_program
report_worst_latency
