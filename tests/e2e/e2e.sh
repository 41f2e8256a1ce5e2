# Shared part of the end-to-end tests, sourced by each: a virtual X display of the test's
# own with the openbox window manager, the real program on it, and the means to drive it
# as a user does (xdotool for keys and mouse, the clipboard to read what a field shows).
# Usage of a test: <test>.sh PROGRAM OUTPUT_DIR
set -euo pipefail

program=$1
out_dir=$2
title='常用汉字/区位码/内码 自动转换'

fail() {
    echo "FAIL: $*" >&2
    # What the screen showed, for the record.
    if [[ -n "${DISPLAY:-}" ]]; then
        echo "active window: $(xdotool getactivewindow getwindowname 2>&1)" >&2
    fi
    if [[ -n "${DISPLAY:-}" && -n "${out_dir:-}" ]]; then
        mkdir -p "$out_dir"
        import -window root "$out_dir/failed-$(basename "$0" .sh)${failure_tag:+-$failure_tag}.png" 2>/dev/null || true
    fi
    local log
    for log in program openbox weston xvfb ibus dbus; do
        if [[ -n "${work:-}" && -s "$work/$log.log" ]]; then
            echo "--- $log output:" >&2
            cat "$work/$log.log" >&2
        fi
    done
    exit 1
}

for tool in Xvfb openbox xdotool xclip xmodmap xprop xwininfo import; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
# Services a test starts beside the display (buses, a screen reader), stopped last first.
service_pids=()

cleanup() {
    local i
    [[ -z "$app_pid" ]] || kill "$app_pid" 2>/dev/null || true
    for ((i = ${#service_pids[@]} - 1; i >= 0; i--)); do
        kill "${service_pids[i]}" 2>/dev/null || true
    done
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.05
    done
}

# A virtual display of the test's own, and a scratch session around it; no window manager.
start_bare_display() {
    # -displayfd: the server picks a free display number and writes it here.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 10 "the virtual display" test -s "$work/display"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

start_display() {
    start_bare_display
    # openbox runs the startup command once it is fully up, key bindings included.
    openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 10 "the window manager" test -e "$work/openbox-ready"
    # The first key and mouse events sent through XTEST switch the server's input device,
    # and openbox then drops and makes anew its key grabs: an Alt+F4 pressed meanwhile
    # would reach the program instead. So the switch is made now, and then a request to
    # openbox is waited for, which it answers only after dealing with the switch.
    xdotool key shift mousemove 1 1
    xdotool set_num_desktops 2
    wait_for 10 "the window manager to settle" sh -c '[ "$(xdotool get_num_desktops)" = 2 ]'
}

# weston, nested in a virtual display of the test's own for its keyboard and pointer, on
# the socket wayland-gbcode of a 1000 x 740 output; weston's panel takes the top of it
# from what a maximised window gets.
start_weston() {
    command -v weston >/dev/null || fail "weston is missing: install tools/debian-packages.txt"
    start_bare_display
    weston --backend=x11-backend.so --use-pixman --width=1000 --height=740 \
        --socket=wayland-gbcode --idle-time=0 >"$work/weston.log" 2>&1 &
    wm_pid=$!
    wait_for 20 "weston" test -S "$XDG_RUNTIME_DIR/wayland-gbcode"
    # Keys and the pointer reach weston through its window on the X display.
    xdotool mousemove 500 400
}

# map_keysym KEYSYM: gives the keysym (U963F for 阿) a key of its own before the program
# starts. Otherwise xdotool binds a spare key for each such character and unbinds it at
# once, and a program that reads the keyboard map a moment late sees no character.
map_keysym() {
    local keycode
    keycode=$(xmodmap -pke | awk '$NF == "=" && $2 > 8 && !found {found = $2} END {print found}')
    [[ -n "$keycode" ]] || fail "no free key for $1"
    xmodmap -e "keycode $keycode = $1"
}

# Starts the program and waits until its window is shown and active; sets $window.
start_program() {
    "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
        fail "the window did not appear"
    wait_for 10 "the window to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]"
    # The window manager frames the window after it is shown, and the program centres it
    # once more with the frame counted; clicks are aimed only after that.
    local deadline=$((SECONDS + 10))
    until is_centred "$window"; do
        ((SECONDS < deadline)) || fail "the window is not centred: frame at $(frame_geometry "$window")"
        sleep 0.05
    done
}

# frame_geometry WINDOW: left, top, width and height of its frame.
frame_geometry() {
    xwininfo -id "$(frame_of "$1")" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}'
}

# is_centred WINDOW: its frame stands at the centre of the 1024 x 768 screen.
is_centred() {
    local x y w h
    read -r x y w h <<<"$(frame_geometry "$1")"
    ((x == (1024 - w) / 2 && y == (768 - h) / 2))
}

# wait_exit: waits for the program to end and checks its exit code is 0.
wait_exit() {
    local deadline=$((SECONDS + 10))
    while kill -0 "$app_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program did not end"
        sleep 0.05
    done
    local code=0
    wait "$app_pid" || code=$?
    app_pid=
    ((code == 0)) || fail "exit code $code"
}

# Client-area points of the controls.
code_box=(174 34)
character_box=(174 82)
internal_code_box=(174 130)
exit_button=(187 163)
about_button=(187 188)

# xclip stays behind to serve the text until another program takes the clipboard; it must
# not hold on to the caller's output.
set_clipboard() {
    printf %s "$1" | xclip -selection clipboard -i >/dev/null 2>&1
}

click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# read_field X Y: what the field at that point shows, as a user reads it: click into it,
# select all, copy, and read the clipboard. An empty field copies nothing, so the
# clipboard is first given a marker that stays when nothing is copied.
read_field() {
    local marker="<nothing copied>"
    set_clipboard "$marker"
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    local deadline=$((SECONDS + 2)) text
    while :; do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        [[ "$text" != "$marker" ]] && break
        ((SECONDS < deadline)) || { text=; break; }
        sleep 0.05
    done
    printf %s "$text"
}

# expect_field NAME X Y EXPECTED
expect_field() {
    local shown
    shown=$(read_field "$2" "$3")
    [[ "$shown" == "$4" ]] || fail "$1 shows '$shown', expected '$4'"
    echo "ok: $1 shows '$4'"
}

# Clears the field at X Y and types TEXT into it, key by key.
type_into() {
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 "$3"
}

# Waits for a box captioned CAPTION; sets $box.
wait_box() {
    box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
        fail "no box captioned '$1'"
    wait_for 10 "the box to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $box ]"
}

# The text of the active message box: Qt's message box copies caption, text and
# buttons on Ctrl+C.
box_text() {
    set_clipboard "<nothing copied>"
    xdotool key --clearmodifiers ctrl+c
    wait_for 5 "the box text" sh -c '[ "$(xclip -o -selection clipboard)" != "<nothing copied>" ]'
    timeout 5 xclip -o -selection clipboard
}

# The window's frame (the window manager's parent window) and its extents.
frame_of() {
    xwininfo -tree -id "$1" | awk '/Parent window id/ {print $4}'
}

# ibus with its libpinyin engine, for the programs started after this, on a session bus,
# settings and a home of the test's own: nothing of the user's is read or written.
# libpinyin starts in Chinese mode and learns nothing from what is typed, so the
# candidates keep their order. Stopped by cleanup.
start_input_method() {
    local tool
    for tool in dbus-daemon ibus-daemon ibus gsettings; do
        command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
    done
    export HOME="$work/home" XDG_DATA_HOME="$work/data"
    mkdir -p "$HOME" "$XDG_DATA_HOME"
    unset GSETTINGS_BACKEND IBUS_ADDRESS
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
    service_pids+=("$!")
    wait_for 10 "the session bus" test -s "$work/bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    gsettings set org.freedesktop.ibus.general preload-engines "['libpinyin']"
    local pinyin=com.github.libpinyin.ibus-libpinyin.libpinyin
    gsettings set $pinyin init-chinese true
    gsettings set $pinyin dynamic-adjust false
    gsettings set $pinyin remember-every-input false
    ibus-daemon --panel=disable --emoji-extension=disable >"$work/ibus.log" 2>&1 &
    service_pids+=("$!")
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

# A session bus of the test's own and the AT-SPI accessibility bus on it, started as a
# desktop session starts them; programs started after this expose their accessible tree
# there. Stopped by cleanup.
start_accessibility_bus() {
    local launcher=/usr/libexec/at-spi-bus-launcher tool
    for tool in dbus-daemon "$launcher"; do
        command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
    done
    local bus="$XDG_RUNTIME_DIR/bus"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >"$work/bus.log" 2>&1 &
    service_pids+=("$!")
    wait_for 10 "the session bus" test -S "$bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
    # The launcher owns org.a11y.Bus and starts the accessibility bus, whose registry daemon
    # that bus starts when the first client asks for it.
    "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
    service_pids+=("$!")
    wait_for 10 "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
