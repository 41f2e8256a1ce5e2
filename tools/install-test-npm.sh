#!/usr/bin/env bash
# Installs the npm packages the tests measure against (tools/npm: lv_font_conv, at the
# versions its package-lock.json pins) into FOLDER/node_modules; does nothing when they
# are there already. Exits 77 when node and npm are missing or the registry cannot be
# reached, for the tests that need them to skip.
# Usage: tools/install-test-npm.sh FOLDER
set -euo pipefail
folder=$1
here=$(cd "$(dirname "$0")/npm" && pwd)
if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
    echo "install-test-npm.sh: node and npm are not installed" >&2
    exit 77
fi
mkdir -p "$folder"
if cmp -s "$here/package-lock.json" "$folder/package-lock.json" &&
    [[ -x "$folder/node_modules/.bin/lv_font_conv" ]]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$folder/"
if ! npm ci --prefix "$folder" --no-audit --no-fund --ignore-scripts > "$folder/npm.log" 2>&1; then
    cat "$folder/npm.log" >&2
    echo "install-test-npm.sh: npm ci failed" >&2
    exit 77
fi
