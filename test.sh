#!/usr/bin/env bash
# Builds gbcode and runs every test; exits non-zero on any failure.
# Installs the Debian packages it needs first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)"
/usr/bin/python3 tools/make_code_table.py --check
ctest --test-dir build --output-on-failure -j"$(nproc)"
