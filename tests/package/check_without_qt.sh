#!/usr/bin/env bash
# The command-line tools without Qt: a build of the tree with GBCODE_BUILD_UI=OFF
# configures without finding Qt at all, builds, installs gbcode-tools' files alone and
# packages gbcode-tools alone; and a build of the window without its tests does not look
# for Qt Test.
# Usage: check_without_qt.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail

source=$1
out=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
build=$out/build
options=(-G Ninja -DGBCODE_BUILD_TESTS=OFF -DGBCODE_BUILD_BENCH=OFF)
cmake -S "$source" -B "$build" "${options[@]}" -DGBCODE_BUILD_UI=OFF >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; fail "configure without the window"; }
! grep -q '^Qt6' "$build/CMakeCache.txt" || fail "Qt was looked for: $(grep '^Qt6' "$build/CMakeCache.txt")"
echo "ok: configured without looking for Qt"

cmake --build "$build" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; fail "build"; }
DESTDIR=$out/root cmake --install "$build" --prefix /usr >"$out/install.log" 2>&1 ||
    { cat "$out/install.log" >&2; fail "install"; }
"$out/root/usr/bin/gbcode-lookup" --code 1601 | grep -q '啊' || fail "the installed gbcode-lookup"
[[ ! -e "$out/root/usr/bin/gbcode" ]] || fail "the window was installed"
echo "ok: built and installed the command-line programs"

(cd "$build" && cpack) >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack"; }
debs=$(cd "$build" && ls -- *.deb)
[[ "$debs" == gbcode-tools_*.deb ]] || fail "cpack made: $debs"
# What was installed is what gbcode-tools holds.
installed=$(cd "$out/root" && find . -type f -printf '/%P\n' | sort)
packaged=$(dpkg-deb -c "$build/$debs" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort)
[[ "$installed" == "$packaged" ]] ||
    fail "installed and packaged differ: $(diff <(echo "$installed") <(echo "$packaged"))"
echo "ok: cpack made $debs alone"

cmake -S "$source" -B "$out/window" "${options[@]}" >"$out/window.log" 2>&1 ||
    { cat "$out/window.log" >&2; fail "configure the window without its tests"; }
grep -q '^Qt6Widgets_DIR:' "$out/window/CMakeCache.txt" || fail "the window's build found no Qt"
! grep -q '^Qt6Test_DIR:' "$out/window/CMakeCache.txt" || fail "Qt Test was looked for without tests"
echo "ok: the window configured without its tests looks for no Qt Test"
