#!/usr/bin/env bash
# Types an invalid internal code 50 times in a row, key by key. Each brings up its own
# error box (only at its fourth character: shorter texts are not converted) with its own
# message; each is dismissed with Enter, and the internal-code box keeps what was typed,
# in upper case, while the other two are empty (clearing the box for the next code
# emptied them). The program answers throughout, each event timed.
source "$(dirname "$0")/hostile.sh"

# Each: what is typed, what the box shows, the text in the error message's quotes.
codes=(
    "G0A1|G0A1|\$G0"
    "b0g1|B0G1|\$G1"
    "zzzz|ZZZZ|\$ZZ"
    "-1A2|-1A2|\$-1"
    "0x12|0X12|\$0X"
    "B0 A|B0 A|\$ A"
    "+0a1|+0A1|\$+0"
)
rounds=50

start_display
start_program
start_latency fifty-invalid-codes
for ((round = 0; round < rounds; round++)); do
    IFS='|' read -r typed shown quoted <<<"${codes[round % ${#codes[@]}]}"
    type_text "${internal_code_box[@]}" "$typed"
    expect_error "'$quoted' is not a valid integer value."
    expect_no_error
    expect_bytes "internal-code box" "${internal_code_box[@]}" "$shown"
done
echo "ok: $rounds error boxes, each with its message, each dismissed"
expect_fields '' '' "$shown"
stop_latency

exit_program
report_worst_latency
