#!/usr/bin/env bash
# Ending the program by the exit button, the close box or Alt+F4: no confirmation, exit
# code 0. Usage: exit.sh PROGRAM OUTPUT_DIR button|close-box|alt-f4
source "$(dirname "$0")/e2e.sh"
way=$3
failure_tag=$way

start_display
start_program
xdotool type --delay 40 "1"

case "$way" in
button)
    click "${exit_button[@]}"
    ;;
close-box)
    # The close box sits at the right end of the title bar.
    frame=$(frame_of "$window")
    read -r left right top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d , | awk '{print $3, $4, $5, $6}')
    eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "fx=" $4} /Absolute upper-left Y/ {print "fy=" $4} /Width/ {print "fw=" $2}')"
    xdotool mousemove $((fx + fw - right - top / 2)) $((fy + top / 2)) click 1
    ;;
alt-f4)
    xdotool key alt+F4
    ;;
*)
    fail "unknown way to exit: $way"
    ;;
esac
wait_exit
echo "ok: ended by $way with exit code 0"
