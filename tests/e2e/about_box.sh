#!/usr/bin/env bash
# The about button shows the about box, with the project's contact address; OK closes it.
# Usage: about_box.sh PROGRAM OUTPUT_DIR CONTACT_EMAIL
source "$(dirname "$0")/e2e.sh"
contact=$3

start_display
start_program

click "${about_button[@]}"
wait_box "您好"
text=$(box_text)
grep -qxF "欢迎您下载使用本程序,有空请协助免费传播,谢谢!" <<<"$text" || fail "text: $text"
grep -qxF "联系: $contact" <<<"$text" || fail "text: $text"
echo "ok: about box"
xdotool key Return
wait_for 10 "the about box to close" sh -c "! xdotool search --onlyvisible --name '^您好\$'"
# The program goes on.
xdotool type --delay 40 "1"
expect_field "code box" "${code_box[@]}" "1601"
