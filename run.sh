#!/usr/bin/env bash
# Builds gbcode and starts it on the desktop.
# Installs the Debian packages it needs first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)" --target gbcode
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no desktop display (neither DISPLAY nor WAYLAND_DISPLAY is set); built build/app/gbcode" >&2
    exit 1
fi
exec build/app/gbcode
