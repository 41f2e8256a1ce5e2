#!/usr/bin/env bash
# The program as a screen-reader user hears it: the real Orca on a display, session bus
# and accessibility bus of the test's own, speaking through a speech-dispatcher of the
# test's own whose one output module writes each text it is given to a file instead of
# sounding it. Each step presses real keys and waits for what must be heard: the caption,
# role and value of each field Tab reaches, the character at the caret after Left and
# Right, the list's name, and in Orca's flat review the text each field shows.
# Usage: screen_reader.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/e2e.sh"
for tool in orca speech-dispatcher; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
done

heard="$work/heard.txt"

# speech-dispatcher on a socket of its own, with its generic module running a shell
# command for each text: printf appends it, one line a text.
start_speech() {
    mkdir -p "$work/speech/modules"
    cat >"$work/speech/speechd.conf" <<CONF
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
DefaultLanguage "en"
AudioOutputMethod "libao"
CONF
    cat >"$work/speech/modules/record.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $heard"
AddVoice "en" "MALE1" "recorder"
GenericLanguage "en" "en" "utf-8"
CONF
    : >"$heard"
    local socket="$XDG_RUNTIME_DIR/speechd.sock"
    speech-dispatcher --run-single --timeout 0 --config-dir "$work/speech" \
        --socket-path "$socket" >"$work/speechd.log" 2>&1 &
    service_pids+=("$!")
    wait_for 10 "speech-dispatcher" test -S "$socket"
    export SPEECHD_ADDRESS="unix_socket:$socket"
}

# Orca with settings of its own (its defaults) in a home of the test's own.
start_orca() {
    export HOME="$work/home"
    mkdir -p "$HOME"
    orca --user-prefs="$work/orca" >"$work/orca.log" 2>&1 &
    service_pids+=("$!")
    wait_heard 60 "Orca to start" "Screen reader on."
}

# wait_heard SECONDS WHAT TEXT...: waits until everything heard since the mark holds
# each TEXT.
mark=0
wait_heard() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds)) text missing
    while :; do
        text=$(tail -n +$((mark + 1)) "$heard")
        missing=
        for want in "$@"; do
            [[ "$text" == *"$want"* ]] || missing=$want
        done
        [[ -z "$missing" ]] && break
        ((SECONDS < deadline)) || fail "timed out waiting for $what: '$missing' not heard; heard: $(tr '\n' '|' <<<"$text")"
        sleep 0.1
    done
}

# step WHAT KEYS -- TEXT...: presses the keys and waits to hear each TEXT; says what was
# heard, one text after another.
step() {
    local what=$1 keys=()
    shift
    while [[ "$1" != -- ]]; do
        keys+=("$1")
        shift
    done
    shift
    mark=$(wc -l <"$heard")
    xdotool key "${keys[@]}"
    # Orca takes a while over the window's long lists on a loaded machine.
    wait_heard 60 "$what" "$@"
    sleep 0.5
    echo "ok: $what: heard '$(tail -n +$((mark + 1)) "$heard" | tr '\n' '|')'"
}

start_display
start_accessibility_bus
start_speech
start_orca
mark=$(wc -l <"$heard")
start_program
wait_heard 60 "the window's first focus" "区位码 editable combo box"

mark=$(wc -l <"$heard")
xdotool type 1
wait_heard 30 "the typed digit" "1"
# Tab: each field is heard by its caption, its role and its whole value.
step "Tab to the character box" Tab -- "常用汉字 editable combo box" "啊"
step "Left in the character box" Left -- "啊"
step "Tab to the internal-code box" Tab -- "内码 text" "B0A1 selected"
step "Left in the internal-code box" Left -- "B"
step "Right in the internal-code box" Right -- "0"
step "Tab to the list" Tab -- "拼音检字表" "List with"
step "Down in the list" Down -- "1601"
step "Tab to the code box" Tab -- "区位码 editable combo box" "1601"
step "Left in the code box" Left -- "1"
step "Right in the code box" Right -- "6"

# Flat review from each field: the word under review is the field's text, and the line
# ends with it, where a caption would be read for a box named by it.
review() {
    local field=$1 text=$2
    step "flat review from the $field" KP_Subtract -- "Entering flat review"
    step "the current word in flat review, from the $field" KP_Begin -- "$text"
    step "the current line in flat review, from the $field" KP_Up -- " $text"
    step "leaving flat review" KP_Subtract -- "Leaving flat review"
}
review "code box" 1601
step "Tab to the character box" Tab -- "常用汉字 editable combo box" "啊"
review "character box" 啊
step "Tab to the internal-code box" Tab -- "内码 text" "B0A1"
review "internal-code box" B0A1

click "${exit_button[@]}"
wait_exit
echo "ok: exit code 0"
