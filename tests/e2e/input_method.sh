# The real input method: ibus with its libpinyin engine, on a session bus and settings of
# the test's own, and the program on Qt's ibus plugin. Pinyin is typed with xdotool and a
# candidate committed by its number (with a fresh user dictionary, "a" offers 1 阿 and
# 2 啊), into each field and the list box, over empty fields and over a selected entry;
# what each field shows is read back through the clipboard.
source "$(dirname "$0")/e2e.sh"

for tool in dbus-daemon ibus-daemon ibus gsettings; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
done

bus_pid=
ibus_pid=
stop_input_method() {
    local code=$?
    if ((code != 0)); then
        for log in ibus dbus; do
            [[ -s "$work/$log.log" ]] && { echo "--- $log output:" >&2; cat "$work/$log.log" >&2; }
        done
    fi
    for pid in $ibus_pid $bus_pid; do
        kill "$pid" 2>/dev/null || true
    done
    cleanup
}
trap stop_input_method EXIT

# A session bus, settings and a home of the test's own: nothing of the user's is read or
# written. ibus takes libpinyin as its engine, which starts in Chinese mode and learns
# nothing from what is typed, so the candidates keep their order.
start_input_method() {
    export HOME="$work/home" XDG_DATA_HOME="$work/data"
    mkdir -p "$HOME" "$XDG_DATA_HOME"
    unset GSETTINGS_BACKEND IBUS_ADDRESS
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
    bus_pid=$!
    wait_for 10 "the session bus" test -s "$work/bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    gsettings set org.freedesktop.ibus.general preload-engines "['libpinyin']"
    local pinyin=com.github.libpinyin.ibus-libpinyin.libpinyin
    gsettings set $pinyin init-chinese true
    gsettings set $pinyin dynamic-adjust false
    gsettings set $pinyin remember-every-input false
    ibus-daemon --panel=disable --emoji-extension=disable >"$work/ibus.log" 2>&1 &
    ibus_pid=$!
    # ibus's own command finds the daemon only by its address. Setting the engine says
    # it failed even when it did not: what counts is the engine it then reports.
    wait_for 30 "ibus with libpinyin" sh -c 'export IBUS_ADDRESS=$(ibus address)
        ibus engine libpinyin; [ "$(ibus engine)" = libpinyin ]'
    export QT_IM_MODULE=ibus
}

# compose KEY...: the keys, one at a time, then time for ibus to answer; a click into
# another field before its commit has arrived would commit the preedit instead.
compose() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3
    done
    sleep 0.7
}

# expect_fields CODE CHARACTER INTERNAL_CODE
expect_fields() {
    expect_field "code box" "${code_box[@]}" "$1"
    expect_field "character box" "${character_box[@]}" "$2"
    expect_field "internal-code box" "${internal_code_box[@]}" "$3"
}

# The row the list box has selected: the list copies it on Ctrl+C.
expect_list_row() {
    set_clipboard "<nothing copied>"
    xdotool key --clearmodifiers ctrl+c
    local shown
    shown=$(timeout 5 xclip -o -selection clipboard)
    [[ "$shown" == "$1" ]] || fail "the list box shows '$shown' selected, expected '$1'"
    echo "ok: the list box shows '$1' selected"
}

# Fields at 3535 / 妹 / C3C3, typed as digits: with no composition they pass through.
fields_at_mei() {
    type_into "${code_box[@]}" "3535"
    expect_fields "3535" "妹" "C3C3"
}

# 9 is no code: its handler empties all three fields.
clear_fields() {
    type_into "${code_box[@]}" "9"
    xdotool key BackSpace
    expect_fields "" "" ""
}

start_display
start_input_method
start_program

echo "# over a selected entry"
fields_at_mei
# Tab selects the character box's whole text. The engine's first answer can take a
# while: it loads its dictionaries.
click "${code_box[@]}"
xdotool key Tab a
sleep 2
compose 2
expect_fields "1601" "啊" "B0A1"

echo "# a composition given up leaves the field as it was"
fields_at_mei
click "${code_box[@]}"
xdotool key Tab
compose a Escape
expect_fields "3535" "妹" "C3C3"
click "${character_box[@]}"
xdotool key Tab
compose a Escape
expect_fields "3535" "妹" "C3C3"

# From here on candidate 1: the engine moves what is committed often to the front.
echo "# over a selected entry, in the other two fields"
# Shift+Tab from the character box selects the code box's 3535.
click "${character_box[@]}"
xdotool key shift+Tab
compose a 1
expect_fields "" "" ""
fields_at_mei
click "${character_box[@]}"
xdotool key Tab
compose a 1
expect_fields "" "" "阿"

echo "# into the empty fields"
clear_fields
click "${code_box[@]}"
compose a 1
expect_fields "阿" "" ""
clear_fields
click "${character_box[@]}"
compose a 1
expect_fields "1602" "阿" "B0A2"
clear_fields
click "${internal_code_box[@]}"
compose a 1
expect_fields "" "" "阿"

echo "# into the list box"
click 60 150
compose a 1
expect_list_row "阿        1602"
# Over the selected row, a new search once 500 ms have passed.
compose a 2
expect_list_row "啊        1601"
expect_fields "" "" "阿"
