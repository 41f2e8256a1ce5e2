#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang++, libFuzzer, AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, and runs each target in turn for a
# bounded time over a copy of its committed corpus. Exits non-zero when any target
# finds a crash, a sanitizer finding, a timeout or a broken property; the input is
# saved under <build>/artifacts/<target>/ and replays with the corpus runner of the
# normal build (build/tests/fuzz/fuzz_<target> <file>).
# Usage: tools/fuzz.sh [seconds per target, default 30] [target...] (default every target)
# The build directory is build-fuzz/ unless GBCODE_FUZZ_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${GBCODE_FUZZ_BUILD_DIR:-build-fuzz}
targets=(parse_internal_code field_sync_edits utf8_decoder gb18030_decoder lookup_pipeline gb_convert file_recode
    hzk_layout font_command_line gbfont_reader gbfont_decoder source_literals)
if (($# > 1)); then
    targets=("${@:2}")
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DGBCODE_FUZZ=ON \
    -DGBCODE_SANITIZE=ON -DGBCODE_BUILD_UI=OFF -DGBCODE_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in "${targets[@]}"; do
    cp -r "tests/fuzz/$target/corpus" "$work/$target"
    # Absolute: a target may work in a folder of its own.
    artifacts="$(realpath -m "$build")/artifacts/$target"
    log="$build/fuzz_$target.log"
    mkdir -p "$artifacts"
    echo "fuzz_$target: ${seconds} s"
    if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$target FAILED; its input is in $artifacts/, the whole log in $log"
        status=1
        continue
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log"
done
exit "$status"
