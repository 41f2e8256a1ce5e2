#!/usr/bin/env bash
# Pastes text that CP936 cannot hold (an emoji, invalid UTF-8), control characters and
# zero bytes into each field, each from a known state, and reads the three fields (and
# the error box, where one comes up) back: the chain ends where the conversion rules
# say, and nothing stands in for what cannot be encoded but "?": never a CJK character
# or a full-width symbol. The program answers throughout, each event timed.
#
# Usage: paste_unencodable.sh PROGRAM OUTPUT_DIR EVENT_LATENCY
source "$(dirname "$0")/hostile.sh"

# paste_case BEFORE FIELD PASTED CODE CHARACTER INTERNAL_CODE MESSAGE: from the state
# that typing BEFORE into the internal-code box leaves (nothing: all fields empty), pastes
# PASTED over the text of FIELD (code, character or internal); afterwards the three
# fields show CODE, CHARACTER and INTERNAL_CODE, and the error box MESSAGE (nothing: no
# box came up). All but BEFORE and FIELD are printf formats.
paste_case() {
    local before=$1 field=$2 pasted=$3 code=$4 character=$5 internal=$6 message=$7
    ((++case_number))
    start_latency "case-$case_number-$field"
    if [[ -n "$before" ]]; then
        type_into "${internal_code_box[@]}" "$before"
    else
        # A change of the internal code that leaves it short empties the other two.
        type_into "${internal_code_box[@]}" "0"
        xdotool key BackSpace
    fi
    expect_no_error
    case $field in
    code) paste_text "${code_box[@]}" "$pasted" ;;
    character) paste_text "${character_box[@]}" "$pasted" ;;
    internal) paste_text "${internal_code_box[@]}" "$pasted" ;;
    esac
    if [[ -n "$message" ]]; then
        # shellcheck disable=SC2059 # a printf format
        expect_error "$(printf "$message")"
    fi
    expect_no_error
    expect_fields "$code" "$character" "$internal"
    stop_latency
    echo "ok: case $case_number, '$pasted' pasted into the $field field"
}

case_number=0
emoji='\xf0\x9f\x98\x80' # U+1F600, not in CP936

start_display
start_program

# The emoji alone, and after and before a character.
paste_case "" character "$emoji" "" "?" "" ""
paste_case "" character "啊$emoji" 1601 "啊" B0A1 ""
paste_case "" character "${emoji}啊" "" "" "" ""
# Invalid UTF-8 arrives as U+FFFD, which CP936 cannot hold either.
paste_case "" character '\xff\xfe' "" "" "" ""
paste_case "" code "16${emoji}01" "16?01" "" "" ""
paste_case B0A1 code "1601$emoji" "" "" "" ""
paste_case B0A1 internal "B0A1$emoji" 1601 "啊" "B0A1?" "'\$B0?' is not a valid integer value."
paste_case B0A1 internal "${emoji}B0A1" 1601 "啊" "?B0A1" "'\$?B1' is not a valid integer value."
# Control characters: trimmed at the ends, kept inside.
paste_case "" code '\t1601\r\n' 1601 "啊" B0A1 ""
paste_case "" character '\x1b啊' 1601 "啊" B0A1 ""
paste_case "" internal ' \tb0a1\r\n' 1601 "啊" B0A1 ""
paste_case B0A1 code '\x01\x02\x1b1601\x7f' "" "" "" ""
paste_case "" internal 'B0\x7fA1' "" "" 'B0\x7fA1' "'\$\x7fA1' is not a valid integer value."
# Zero bytes: trimmed at the ends; inside, a field's text ends at the first one.
paste_case "" internal 'B0A1\x00' 1601 "啊" B0A1 ""
paste_case "" character '啊\x00啊' 1601 "啊" B0A1 ""
paste_case "" internal 'B0A1\x00ZZ' 1601 "啊" B0A1 ""
paste_case "" internal '\x00B0A1' "" "" "" ""
paste_case "" code '1601\x00junk' 1601 "啊" B0A1 ""

exit_program
report_worst_latency
