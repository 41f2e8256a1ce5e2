#!/usr/bin/env bash
# Each fuzz target for ten minutes (not the 30 seconds of ./test.sh), one after the
# other: a promise that a run keeps but its check misreads, or one the program breaks,
# may take hundreds of thousands of inputs to reach. Not run by CI; run before a release
# or after a change to a target's checks. Prints each target's executions and new
# inputs; on a finding, the input's Base64 (to add to the target's corpus) and the
# replay command, and exits 1 once every target has run.
# Usage: bench/fuzz_long.sh [seconds per target, default 600] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
build=${GBCODE_FUZZ_BUILD_DIR:-build-fuzz}
# The findings of this run, not those an earlier one left.
started=$(mktemp)
trap 'rm -f "$started"' EXIT
if tools/fuzz.sh "$seconds" "${@:2}"; then
    exit 0
fi
find "$build/artifacts" -type f -newer "$started" | while read -r input; do
    target=$(basename "$(dirname "$input")")
    echo "$target: $(base64 -w0 "$input")"
    echo "  replay: build/tests/fuzz/fuzz_$target $input"
done
exit 1
