#!/usr/bin/env bash
# The window's event latency under hostile input: the hostile tests' runs (a megabyte
# pasted into each field, 2,000 key repeats, fifty invalid codes, unencodable text)
# with each event's own time held to the goal of 100 ms. Each prints the worst event of
# each phase; a run over the goal fails and names the event. Run on a quiet machine:
# another program on the same core stretches the figures.
# Usage: bench/event_latency.sh [BUILD_DIR, default build]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
for test in paste_megabyte key_repeat invalid_code paste_unencodable; do
    echo "== $test"
    HOSTILE_LATENCY_LIMIT_MS=100 bash "tests/hostile/$test.sh" "$build/app/gbcode" \
        "$build/tests/hostile" "$build/tests/hostile/event_latency" |
        grep -E '^(latency of|worst event|FAIL)' || status=1
done
exit "$status"
