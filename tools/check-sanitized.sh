#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer and runs every test in that build; any finding, like
# any failing test, fails the run (non-zero exit).
# Usage: tools/check-sanitized.sh [extra CMake configure arguments]
# The build directory is build-asan/ unless GBCODE_ASAN_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${GBCODE_ASAN_BUILD_DIR:-build-asan}

cmake -S . -B "$build" -G Ninja -DGBCODE_SANITIZE=ON -DGBCODE_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
