# The real input method: ibus with its libpinyin engine, on a session bus and settings of
# the test's own, and the program on Qt's ibus plugin. Pinyin is typed with xdotool and a
# candidate committed by its number (with a fresh user dictionary, "a" offers 1 阿 and
# 2 啊), into each field and the list box, over empty fields and over a selected entry;
# what each field shows is read back through the clipboard.
source "$(dirname "$0")/e2e.sh"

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
