#!/usr/bin/env bash
# The .deb packages as a user gets them: builds them with CPack, checks their control
# data (gbcode-tools with no Qt among its dependencies, gbcode with Qt and gbcode-tools
# at the same version), that lintian finds no error or warning in either, that the
# version and the contact are the project's everywhere they are written, unpacks each
# into a scratch root and runs the programs there, and installs gbcode-tools alone, then
# gbcode, and removes both (as root, when neither is installed already; otherwise apt
# only simulates the installations).
# Usage: check_package.sh BUILD_DIR OUTPUT_DIR VERSION CONTACT PACKAGE...
set -euo pipefail

build=$1
out=$2
version=$3
contact=$4
shift 4
packages=("$@")
here=$(cd "$(dirname "$0")" && pwd)
app_id=org.gbcode.Gbcode
arch=$(dpkg --print-architecture)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

has() {
    local package
    for package in "${packages[@]}"; do
        [[ "$package" == "$1" ]] && return 0
    done
    return 1
}

rm -rf "$out"
mkdir -p "$out/deb"
cpack --config "$build/CPackConfig.cmake" -B "$out/deb" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack"; }
built=$(cd "$out/deb" && ls -- *.deb | sort)
expected=$(for package in "${packages[@]}"; do echo "${package}_${version}_$arch.deb"; done | sort)
[[ "$built" == "$expected" ]] || fail "cpack made $(echo $built), not $(echo $expected)"
deb() { echo "$out/deb/${1}_${version}_$arch.deb"; }
echo "ok: built $(echo $built)"

# Control data, and the package's files as each must hold them.
for package in "${packages[@]}"; do
    control=$(dpkg-deb -f "$(deb "$package")")
    for field in "Package: $package" "Version: $version" "Section: utils" "Maintainer: $contact"; do
        grep -qxF "$field" <<<"$control" || fail "$package: no '$field' in: $control"
    done
    grep '^\(Depends\|Recommends\):' <<<"$control" | sed "s/^/$package: /"
done
tools=$(dpkg-deb -f "$(deb gbcode-tools)" Depends)
[[ -n "$tools" ]] || fail "gbcode-tools has no dependencies: the C++ library is one"
! grep -qi 'qt' <<<"$tools" || fail "gbcode-tools depends on Qt: $tools"
if has gbcode; then
    window=$(dpkg-deb -f "$(deb gbcode)" Depends)
    for dependency in "gbcode-tools (= $version)" fonts-arphic-uming libqt6widgets6; do
        grep -qF "$dependency" <<<"$window" || fail "gbcode does not depend on $dependency: $window"
    done
    [[ $(dpkg-deb -f "$(deb gbcode)" Recommends) == qt6-wayland ]] ||
        fail "gbcode does not recommend qt6-wayland"
fi
echo "ok: control data"

# Debian's own checks of a package: changelog, copyright, description, man pages.
for package in "${packages[@]}"; do
    lintian --fail-on error,warning "$(deb "$package")" >"$out/lintian-$package.log" 2>&1 ||
        { cat "$out/lintian-$package.log" >&2; fail "lintian on $package"; }
done
echo "ok: lintian finds no error or warning"

tools_files=(usr/bin/gbcode-lookup usr/share/man/man1/gbcode-lookup.1.gz
    usr/share/doc/gbcode-tools/copyright usr/share/doc/gbcode-tools/changelog.gz
    usr/share/man/zh_CN/man1/gbcode-lookup.1.gz usr/share/locale/zh_CN/LC_MESSAGES/gbcode.mo
    usr/bin/gbcode-font usr/share/man/man1/gbcode-font.1.gz
    usr/share/man/zh_CN/man1/gbcode-font.1.gz usr/share/gbcode-font/gbfont.h
    usr/share/gbcode-font/gbfont_lvgl.h
    usr/bin/gbcode-convert usr/share/man/man1/gbcode-convert.1.gz
    usr/share/man/zh_CN/man1/gbcode-convert.1.gz)
window_files=(usr/bin/gbcode usr/share/applications/$app_id.desktop
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/32x32/apps/$app_id.png
    usr/share/icons/hicolor/48x48/apps/$app_id.png
    usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/doc/gbcode/copyright
    usr/share/doc/gbcode/changelog.gz usr/share/doc/gbcode/window-font/ARPHICPL.TXT
    usr/share/man/man1/gbcode.1.gz)
# Unpacked, each into a root of its own: what it holds is its own.
for package in "${packages[@]}"; do
    root=$out/root-$package
    dpkg-deb -x "$(deb "$package")" "$root"
    if [[ "$package" == gbcode ]]; then files=("${window_files[@]}"); else files=("${tools_files[@]}"); fi
    for file in "${files[@]}"; do
        [[ -f "$root/$file" ]] || fail "$package does not install /$file"
    done
    # The version and the contact, as the changelog has them.
    changelog=$(zcat "$root/usr/share/doc/$package/changelog.gz")
    [[ $(head -1 <<<"$changelog") == "gbcode ($version) unstable; urgency=medium" ]] ||
        fail "$package: the changelog's first line: $(head -1 <<<"$changelog")"
    grep -q "^ -- $contact  " <<<"$changelog" || fail "$package: the changelog's contact"
    for page in $(find "$root/usr/share/man" -name '*.1.gz'); do
        name=$(basename "$page" .1.gz)
        # All of it read (sed, not head): a page longer than a pipe's buffer would
        # otherwise end zcat by SIGPIPE, which pipefail takes for a failure.
        zcat "$page" | sed -n 1p | grep -q "^\.TH ${name^^} 1 [0-9-]* \"gbcode $version\"" ||
            fail "the man page of $name"
    done
done
[[ -z $(find "$out"/root-* -type f -printf '%P\n' | sort | uniq -d) ]] ||
    fail "a file is in both packages"
echo "ok: installed files, version $version and $contact in each package"

# Its rows, whatever columns stand between the code and the internal code.
lookup=$("$out/root-gbcode-tools/usr/bin/gbcode-lookup" --format=csv --code 1601 5645)
grep -q $'^啊,1601,.*B0A1,U+554A\r$' <<<"$lookup" && grep -q $'^赝,5645,.*D8CD,U+8D5D\r$' <<<"$lookup" ||
    fail "the installed gbcode-lookup wrote: $lookup"
echo "ok: the installed gbcode-lookup ran"
# A GB2312 file of the test's own folder to UTF-8.
printf '\xb0\xa1\n' >"$out/convert.txt"
"$out/root-gbcode-tools/usr/bin/gbcode-convert" "$out/convert.txt" >/dev/null &&
    [[ $(cat "$out/convert.txt") == 啊 ]] || fail "the installed gbcode-convert"
echo "ok: the installed gbcode-convert ran"
# A glyph from the font the window's package depends on, drawn under its codes.
uming=/usr/share/fonts/truetype/arphic/uming.ttc
# The place of the font's glyphs it keeps goes in the output folder too.
glyph=$(XDG_CACHE_HOME="$out/cache" "$out/root-gbcode-tools/usr/bin/gbcode-font" --font=$uming \
    --format=text 啊)
[[ $(head -1 <<<"$glyph") == "啊 1601 B0A1 U+554A" && $(wc -l <<<"$glyph") == 17 ]] ||
    fail "the installed gbcode-font wrote: $glyph"
echo "ok: the installed gbcode-font ran"

if has gbcode; then
    root=$out/root-gbcode
    # The font is inside the program; only its licence is installed beside it.
    fonts=$(find "$root" -iname '*.ttf' -o -iname '*.ttc' -o -iname '*.otf')
    [[ -z "$fonts" ]] || fail "a font file is installed: $fonts"
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
    metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
    appstreamcli validate --no-net "$metainfo" || fail "AppStream metainfo"
    grep -q "<release version=\"$version\" " "$metainfo" || fail "the metainfo's release"
    email=${contact#*<}
    grep -qF "<update_contact>${email%>}</update_contact>" "$metainfo" || fail "the metainfo's contact"
    echo "ok: the desktop entry and the metainfo"
    bash "$here/installed_program.sh" "$root/usr/bin/gbcode" "$out"
fi

# Installed by apt as a user installs them, gbcode-tools alone first; one such run on
# the machine at a time (other builds' package tests), and apt waits for dpkg's lock.
apt=(apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=120)
if ((EUID == 0)); then
    exec 9>/var/lock/gbcode-package-test.lock
    flock -w 180 9 || fail "another package test holds /var/lock/gbcode-package-test.lock"
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if ((EUID != 0)) || installed gbcode || installed gbcode-tools; then
    "${apt[@]}" install --simulate "$(deb gbcode-tools)" >"$out/apt.log" 2>&1 ||
        { cat "$out/apt.log" >&2; fail "apt cannot install gbcode-tools alone"; }
    if has gbcode; then
        "${apt[@]}" install --simulate "$(deb gbcode-tools)" "$(deb gbcode)" >"$out/apt.log" 2>&1 ||
            { cat "$out/apt.log" >&2; fail "apt cannot install gbcode"; }
    fi
    echo "ok: apt can install them (simulated: not root, or a gbcode package is installed here)"
    exit 0
fi
# Removed again however the test ends; only the packages built, as apt refuses to purge
# a package it knows nothing of.
trap '"${apt[@]}" purge "${packages[@]}" >/dev/null 2>&1 || true' EXIT
trap 'exit 1' INT TERM
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" install "$(deb gbcode-tools)" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log" >&2; fail "apt cannot install gbcode-tools alone"; }
installed gbcode-tools && ! installed gbcode || fail "gbcode-tools alone is not what was installed"
/usr/bin/gbcode-lookup --format=csv 啊 | grep -q $'^啊,1601,.*B0A1,U+554A\r$' ||
    fail "gbcode-lookup, installed alone"
echo "ok: gbcode-tools installed alone, and its gbcode-lookup ran"
if has gbcode; then
    "${apt[@]}" install "$(deb gbcode)" >"$out/apt.log" 2>&1 ||
        { cat "$out/apt.log" >&2; fail "apt cannot install gbcode"; }
    installed gbcode || fail "gbcode is not installed"
    echo "ok: gbcode installed beside it"
fi
"${apt[@]}" purge "${packages[@]}" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log" >&2; fail "apt cannot remove the packages"; }
for file in "${tools_files[@]}" "${window_files[@]}"; do
    [[ ! -e "/$file" ]] || fail "/$file is left after removal"
done
echo "ok: both removed, and every file with them"
