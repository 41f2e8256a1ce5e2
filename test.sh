#!/usr/bin/env bash
# Builds gbcode and runs every test; exits non-zero on any failure.
# Installs the Debian packages it needs first (as root, or through sudo).
#   1. the normal build and its tests: unit, widget, end-to-end, hostile, package, the
#      generators' and the layers' checks, corpus replays; built with CMake's default
#      generator, as a first `cmake -S . -B build` is, so that such a build keeps working;
#   2. the whole tree again with AddressSanitizer, LeakSanitizer and UBSan (build-asan/);
#   3. each fuzz target for a bounded time with libFuzzer (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
tools/check-sanitized.sh
tools/fuzz.sh 30
