#!/usr/bin/env bash
# The .deb as a user gets it: builds it with CPack, checks its control data and that
# apt can install it here, checks the desktop entry and the AppStream metainfo it
# installs, unpacks it into a scratch root and runs the installed program once.
# Usage: check_package.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail

build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
app_id=org.gbcode.Gbcode

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out/deb" "$out/root"
mkdir -p "$out/deb" "$out/root"
cpack --config "$build/CPackConfig.cmake" -B "$out/deb" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$out"/deb/gbcode_*_*.deb)
echo "ok: built $(basename "$deb")"

control=$(dpkg-deb -f "$deb")
grep -qx 'Package: gbcode' <<<"$control" || fail "package name"
grep -qx 'Section: utils' <<<"$control" || fail "section"
grep -q '^Maintainer: .\+<.\+@.\+>' <<<"$control" || fail "maintainer"
grep -q '^Depends:.*fonts-arphic-uming' <<<"$control" || fail "the font is not a dependency"
grep -q '^Depends:.*libqt6widgets6' <<<"$control" || fail "Qt is not a dependency"
echo "ok: control data"

apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log" >&2; fail "apt cannot install the package"; }
echo "ok: apt can install it"

root=$out/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/gbcode usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/32x32/apps/$app_id.png \
    usr/share/icons/hicolor/48x48/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/doc/gbcode/copyright; do
    [[ -f "$root/$file" ]] || fail "/$file is not installed"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "AppStream metainfo"
echo "ok: installed files"

bash "$here/installed_program.sh" "$root/usr/bin/gbcode" "$out"
