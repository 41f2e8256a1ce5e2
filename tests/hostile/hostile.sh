# Shared part of the hostile-input tests, sourced by each: the end-to-end kit
# (tests/e2e/e2e.sh), and on top of it the watch on event latency, pasting from a file
# and reading a field back byte for byte.
# Usage of a test: <test>.sh PROGRAM OUTPUT_DIR EVENT_LATENCY [...]
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e.sh"

event_latency=$3
[[ -x "$event_latency" ]] || fail "no event_latency program: $event_latency"
command -v cmp >/dev/null || fail "cmp is missing"

# The caption of the error box: the program's name (no "." in it, all lower case).
error_caption=$(basename "$program")

# No wait for the program may be longer than the hang limit, which holds whatever
# stalled it. Each event's own time (busy, as event_latency counts it) is reported
# against its goal of 100 ms, but holds a run only where HOSTILE_LATENCY_LIMIT_MS sets a
# limit (bench/event_latency.sh does): on a shared machine the same paste takes 63 ms one
# hour and 120 ms the next, the program's own build and that of before alike.
hang_limit_ms=5000
latency_limit_ms=${HOSTILE_LATENCY_LIMIT_MS:-$hang_limit_ms}

latency_pid=
latency_phase=
worst_busy_ms=0
worst_busy_phase=
worst_wait_ms=0
worst_wait_phase=

trap 'stop_watch; cleanup' EXIT

stop_watch() {
    if [[ -n "$latency_pid" ]]; then
        kill "$latency_pid" 2>/dev/null || true
        wait "$latency_pid" 2>/dev/null || true
        latency_pid=
    fi
}

# start_latency PHASE: starts timing the program's events; each ping goes to its log.
start_latency() {
    latency_phase=$1
    "$event_latency" --server "$xvfb_pid" "$window" "$work/latency-$1.log" \
        >"$work/latency-$1.txt" 2>&1 &
    latency_pid=$!
}

greater() {
    awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'
}

# stop_latency [LIMIT_MS]: ends the phase that start_latency began; fails when an event
# took longer than LIMIT_MS (the latency limit unless given) of the program's own time,
# when a wait was longer than the hang limit, or when a ping went unanswered.
stop_latency() {
    local limit=${1:-$latency_limit_ms} code=0
    kill -TERM "$latency_pid"
    wait "$latency_pid" || code=$?
    latency_pid=
    local report pings unanswered busy at wait wall
    report=$(grep '^pings=' "$work/latency-$latency_phase.txt") ||
        fail "no latency report for $latency_phase: $(cat "$work/latency-$latency_phase.txt")"
    read -r pings unanswered busy at wait wall <<<"$(sed -E 's/[a-z_]+=//g' <<<"$report")"
    echo "latency of $latency_phase: worst event ${busy} ms of the program's own time" \
        "(longest wait ${wait} ms, ${wall} ms by the clock), $pings pings"
    if greater "$busy" "$worst_busy_ms"; then
        worst_busy_ms=$busy
        worst_busy_phase=$latency_phase
    fi
    if greater "$wait" "$worst_wait_ms"; then
        worst_wait_ms=$wait
        worst_wait_phase=$latency_phase
    fi
    if ((code != 0 || unanswered != 0)) || greater "$busy" "$limit" ||
        greater "$wait" "$hang_limit_ms"; then
        mkdir -p "$out_dir"
        cp "$work/latency-$latency_phase.log" "$out_dir/"
        fail "$latency_phase: an event took ${busy} ms (limit $limit ms; its ping sent at" \
            "${at} s), the longest wait ${wait} ms (limit $hang_limit_ms ms), $unanswered" \
            "pings unanswered; each ping in $out_dir/latency-$latency_phase.log"
    fi
}

report_worst_latency() {
    echo "worst event latency under hostile input: $worst_busy_ms ms of the program's own" \
        "time (during $worst_busy_phase); longest wait $worst_wait_ms ms (during $worst_wait_phase)"
}

# sync_program: returns once the program has handled every event sent to it so far.
sync_program() {
    "$event_latency" --sync "$window" || fail "the program does not answer"
}

# paste_file X Y FILE: puts the bytes of FILE on the clipboard and pastes them over the
# whole text of the field at X Y. xclip serves the clipboard in the foreground for one
# request, so once it has ended the program holds the text.
paste_file() {
    xclip -selection clipboard -i -quiet -verbose -loops 1 <"$3" >"$work/xclip.log" 2>&1 &
    local server=$!
    wait_for 10 "the clipboard" grep -q "Waiting for a selection request" "$work/xclip.log"
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+v
    local deadline=$((SECONDS + 30))
    while kill -0 "$server" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program did not take the pasted text"
        sleep 0.02
    done
    wait "$server" || fail "xclip: $(cat "$work/xclip.log")"
    sync_program
}

# paste_text X Y FORMAT: as paste_file, with the bytes that printf makes of FORMAT
# (so \x00 gives a zero byte).
paste_text() {
    # shellcheck disable=SC2059 # the format is the point
    printf -- "$3" >"$work/pasted"
    paste_file "$1" "$2" "$work/pasted"
}

# field_bytes X Y FILE: writes what the field at X Y shows into FILE, byte for byte
# (UTF-8), as a user copies it: click into it, select all, copy.
field_bytes() {
    local marker="<nothing copied>"
    printf %s "$marker" >"$work/marker"
    set_clipboard "$marker"
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sync_program
    timeout 30 xclip -o -selection clipboard >"$3" 2>/dev/null || fail "could not read the clipboard"
    # An empty field copies nothing and leaves the marker.
    if cmp -s "$3" "$work/marker"; then
        : >"$3"
    fi
}

# expect_bytes NAME X Y FORMAT: the field shows the bytes printf makes of FORMAT.
expect_bytes() {
    field_bytes "$2" "$3" "$work/shown"
    # shellcheck disable=SC2059
    printf -- "$4" >"$work/expected"
    cmp -s "$work/shown" "$work/expected" ||
        fail "$1 shows $(od -An -tx1 "$work/shown" | head -c 300), expected $(od -An -tx1 "$work/expected" | head -c 300)"
}

# expect_fields CODE CHARACTER INTERNAL_CODE: what the three fields show (printf formats).
expect_fields() {
    expect_bytes "code box" "${code_box[@]}" "$1"
    expect_bytes "character box" "${character_box[@]}" "$2"
    expect_bytes "internal-code box" "${internal_code_box[@]}" "$3"
    echo "ok: fields show '$1' '$2' '$3'"
}

# type_text X Y TEXT: as type_into, for any TEXT (one that begins with "-" too).
type_text() {
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 -- "$3"
}

# error_box_shown: whether an error box (captioned with the application title) is up.
error_box_shown() {
    xdotool search --onlyvisible --name "^$error_caption\$" >/dev/null 2>&1
}

# expect_error MESSAGE: the error box is up with MESSAGE as its text; OK closes it and
# the window is active again.
expect_error() {
    wait_for 10 "the error box" error_box_shown
    box=$(xdotool search --onlyvisible --name "^$error_caption\$" | head -n 1)
    wait_for 10 "the error box to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $box ]"
    local text
    text=$(box_text)
    grep -qxF -- "$1" <<<"$text" || fail "error box: '$text', expected '$1'"
    xdotool key Return
    wait_for 10 "the error box to close" sh -c "! xdotool search --onlyvisible --name '^$error_caption\$'"
    wait_for 10 "the window to be active again" sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]"
}

# expect_no_error: no error box came up for what was sent so far.
expect_no_error() {
    sync_program
    ! error_box_shown || fail "an error box came up: $(box_text)"
}

# exit_program: the exit button ends the program with exit code 0.
exit_program() {
    click "${exit_button[@]}"
    wait_exit
    echo "ok: exit code 0"
}
