#!/usr/bin/env bash
# u8g2 fonts of every GB2312 character and the printable ASCII ones from WenQuanYi's
# bitmap fonts (xfonts-wqy) at 12, 13, 15 and 16 dots: gbcode-font --format=u8g2 from the
# PCF against u8g2's own bdfconv on pcf2bdf's BDF of it (the BDF made beforehand, not
# timed), both in one hyperfine run; and each font's bytes, the C array's size.
# bdfconv is built from a checkout of olikraus/u8g2, which no package carries.
# Usage: bench/u8g2.sh U8G2_CHECKOUT [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

u8g2=$1
build=${2:-build}
[[ -x "$build/font/gbcode-font" ]] || { echo "u8g2.sh: $build/font/gbcode-font is not built" >&2; exit 1; }
font_program=$(realpath "$build/font/gbcode-font")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bdfconv=$work/bdfconv
cc -O2 -w "$u8g2"/tools/font/bdfconv/*.c -o "$bdfconv"
gb2312=$(/usr/bin/python3 -c '
import sys
sys.path.insert(0, "tests/support")
from reference import gb2312_positions
print("".join(c for _, _, c in gb2312_positions() if c))')
# bdfconv takes the same characters as decimal code points.
codes=$(/usr/bin/python3 -c '
import sys
print(",".join(str(c) for c in list(range(0x20, 0x7F)) + [ord(c) for c in sys.argv[1]]))' \
    "$gb2312")
commands=()
for pair in 12:9pt 13:10pt 15:11pt 16:12pt; do
    size=${pair%%:*}
    pcf=/usr/share/fonts/X11/misc/wenquanyi_${pair#*:}.pcf
    pcf2bdf "$pcf" > "$work/$size.bdf"
    commands+=(-n "bdfconv$size" "$bdfconv -b 0 -f 1 -m '$codes' $work/$size.bdf -n theirs \
-o $work/theirs$size.c"
               -n "gbcode$size" "$font_program --font=$pcf --size=$size --ascii --set=gb2312 \
--format=u8g2 --name=ours -o $work/ours$size.c")
done
(cd "$work" && hyperfine --warmup 1 --runs 10 --export-json hyperfine.json "${commands[@]}" \
    > /dev/null)

/usr/bin/python3 - "$work" <<'PY'
import json, re, sys
work = sys.argv[1]
runs = {r["command"]: r for r in json.load(open(f"{work}/hyperfine.json"))["results"]}
print("| size | bdfconv | gbcode-font | faster (processor time) | bdfconv's bytes | "
      "gbcode-font's | smaller by |")
print("|---|---|---|---|---|---|---|")
for size in (12, 13, 15, 16):
    theirs, ours = runs[f"bdfconv{size}"]["median"], runs[f"gbcode{size}"]["median"]
    sizes = [int(re.search(r"\[(\d+)\] U8G2_FONT_SECTION", open(f"{work}/{n}{size}.c").read())
                 .group(1)) for n in ("theirs", "ours")]
    cpu = [runs[f"{n}{size}"]["user"] + runs[f"{n}{size}"]["system"] for n in ("bdfconv", "gbcode")]
    print(f"| {size} px | {theirs * 1000:.0f} ms | {ours * 1000:.1f} ms | {theirs / ours:.1f}× "
          f"({cpu[0] / cpu[1]:.1f}×) | "
          f"{sizes[0]} | {sizes[1]} | {100 * (1 - sizes[1] / sizes[0]):.1f} % |")
PY
