#!/usr/bin/env bash
# The .deb as a user gets it: builds it with CPack, checks its control data, that
# lintian finds no error or warning and that apt can install it here, checks the
# desktop entry and the AppStream metainfo it installs, unpacks it into a scratch root
# and runs both installed programs.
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

# Debian's own checks of a package: changelog, copyright, description, man pages.
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 ||
    { cat "$out/lintian.log" >&2; fail "lintian"; }
echo "ok: lintian finds no error or warning"

apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log" >&2; fail "apt cannot install the package"; }
echo "ok: apt can install it"

root=$out/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/gbcode usr/bin/gbcode-lookup usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/32x32/apps/$app_id.png \
    usr/share/icons/hicolor/48x48/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/doc/gbcode/copyright \
    usr/share/doc/gbcode/changelog.gz usr/share/doc/gbcode/window-font/ARPHICPL.TXT \
    usr/share/man/man1/gbcode.1.gz usr/share/man/man1/gbcode-lookup.1.gz; do
    [[ -f "$root/$file" ]] || fail "/$file is not installed"
done
# The font is inside the program; only its licence is installed beside it.
fonts=$(find "$root" -iname '*.ttf' -o -iname '*.ttc' -o -iname '*.otf')
[[ -z "$fonts" ]] || fail "a font file is installed: $fonts"
for page in gbcode gbcode-lookup; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | head -1 | grep -q "^\.TH ${page^^} 1 " ||
        fail "the man page of $page"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "AppStream metainfo"
echo "ok: installed files"

lookup=$("$root/usr/bin/gbcode-lookup" --format=csv --code 1601 5645)
[[ "$lookup" == $'char,code,internal,unicode\r\n啊,1601,B0A1,U+554A\r\n赝,5645,D8CD,U+8D5D\r' ]] ||
    fail "the installed gbcode-lookup wrote: $lookup"
echo "ok: the installed gbcode-lookup ran"

bash "$here/installed_program.sh" "$root/usr/bin/gbcode" "$out"
