#!/usr/bin/env bash
# The program reads no files, writes nothing and uses no network. It runs under
# strace -f through a whole session: start, conversions in each field, a paste, the
# reference list, the error box, the about box and the exit button. It runs in a scratch
# working directory, with HOME a scratch directory too (and the XDG directories beneath
# it, as in a user's session). It runs once with a session bus of its own as on a
# desktop, and once with none (a bare X session, ssh -X): libdbus would then start one
# through dbus-launch, which must not happen, so there no program but the traced one may
# run, no ~/.dbus appear and no dbus-daemon stay behind. The trace is then read by strace_findings.py, which says what counts and what is left out
# and why; in short:
# - writing: any successful open for writing or change of a name anywhere, except the
#   devices that store nothing (/dev/null, /dev/tty, ...). Failed calls changed nothing
#   (Qt's mkdir of the existing $XDG_RUNTIME_DIR fails with EEXIST). Pipes, eventfds and
#   sockets have no name and never show. Xvfb, the window manager and xclip are not
#   traced: strace follows only the program and what it starts, so their files (the X
#   socket, the display's lock file, the clipboard tool) are never counted as its.
# - the user's files: any call on a name in the working directory; any open of a file in
#   the home directory, and any other look there but the per-user lookups that Xlib,
#   Xcursor, fontconfig and Qt make in every program (and which find nothing).
# - network: any socket but AF_UNIX, any connection but to the display and the session
#   bus, any bind, listen or accept.
# Usage: no_files_no_network.sh PROGRAM OUTPUT_DIR EVENT_LATENCY PYTHON STRACE_FINDINGS bus|no-bus
source "$(dirname "$0")/hostile.sh"
python=$4
findings=$5
session=$6
failure_tag=$session
command -v strace >/dev/null || fail "strace is missing: install tools/debian-packages.txt"
for tool in dbus-daemon dbus-launch; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install tools/debian-packages.txt"
done

unset DBUS_SESSION_BUS_ADDRESS
start_display
map_keysym U963F # 阿

bus_pid=
trap 'stop_watch; [[ -z "$bus_pid" ]] || kill "$bus_pid" 2>/dev/null; cleanup' EXIT
case "$session" in
bus)
    # In $XDG_RUNTIME_DIR, where libdbus looks for the user's bus.
    bus="$XDG_RUNTIME_DIR/bus"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >"$work/bus.log" 2>&1 &
    bus_pid=$!
    wait_for 10 "the session bus" test -S "$bus"
    ;;
no-bus)
    # No bus at all: any connection to one is a finding.
    bus="(none)"
    ;;
*)
    fail "unknown session: $session"
    ;;
esac

scratch_home="$work/home"
scratch_cwd="$work/cwd"
mkdir -p "$scratch_home" "$scratch_cwd"
traced="$work/traced"
# The program as a user's session starts it; start_program runs this.
cat >"$traced" <<EOF
#!/bin/sh
cd "$scratch_cwd" || exit 125
export HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config"
export XDG_CACHE_HOME="$scratch_home/.cache" XDG_DATA_HOME="$scratch_home/.local/share"
# In a sanitizer build: LeakSanitizer stops the program's threads with ptrace at exit,
# which cannot be done under strace; the other runs of the program check for leaks.
export ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0"
exec strace -f -ff -y -qq -o "$work/trace" \
    -e trace=%file,socket,connect,bind,listen,accept,accept4 -- "$program"
EOF
chmod +x "$traced"
program=$traced
start_program

xdotool type --delay 40 "1"
expect_fields '1601' '啊' 'B0A1'
type_into "${character_box[@]}" "阿"
expect_fields '1602' '阿' 'B0A2'
type_into "${internal_code_box[@]}" "c3c3"
expect_fields '3535' '妹' 'C3C3'
paste_text "${code_box[@]}" '1601'
expect_fields '1601' '啊' 'B0A1'
click 60 150
xdotool type --delay 40 "ba"
type_into "${internal_code_box[@]}" "G0A1"
expect_error "'\$G0' is not a valid integer value."
click "${about_button[@]}"
wait_box "您好"
xdotool key Return
wait_for 10 "the about box to close" sh -c "! xdotool search --onlyvisible --name '^您好\$'"
if [[ "$session" == no-bus ]]; then
    # The traced program is the one program run (strace writes a trace for each process);
    # a session bus started for it would outlive it, and so would strace.
    others=$(grep -h 'execve(' "$work"/trace.* | grep -v ' = -1 ' | tail -n +2)
    [[ -z "$others" ]] || fail "the program started other programs: $others"
fi
exit_program

display_number=${DISPLAY#:}
traces=("$work"/trace.*)
"$python" "$findings" --home "$scratch_home" --cwd "$scratch_cwd" --display "${display_number%%.*}" \
    --bus "$bus" "${traces[@]}" >"$work/findings.txt" || {
    mkdir -p "$out_dir"
    cat "${traces[@]}" >"$out_dir/no_files_no_network.trace"
    fail "the program used files or network (whole trace in $out_dir/no_files_no_network.trace):
$(cat "$work/findings.txt")"
}
cat "$work/findings.txt"
echo "ok: no file written, none of the user's files read, no network"

if [[ "$session" == no-bus ]]; then
    [[ ! -e "$scratch_home/.dbus" ]] || fail "the program left $(find "$scratch_home/.dbus")"
    for pid in $(pgrep -x dbus-daemon || true); do
        ! grep -qzxF "HOME=$scratch_home" "/proc/$pid/environ" 2>/dev/null ||
            fail "the program left a dbus-daemon running: $(ps -o pid,args -p "$pid")"
    done
    echo "ok: without a session bus the program started none and left nothing behind"
fi
