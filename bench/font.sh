#!/usr/bin/env bash
# gbcode-font making an HZK16 file, --all --size=16 --format=bin, from AR PL UMing
# (uming.ttc: its 16-dot strike), against bench/font_pillow.py doing the same job with
# Pillow, in one hyperfine run; and at 24 dots, where both render the outlines. Prints
# the medians and the ratios. Both exit 1 for gbcode-font (the font lacks 0394), which
# hyperfine is told to accept.
# Then --chars-from over a source tree of 100 MB (bench/font_sources.py) against grep -o
# of the same string literals, in one hyperfine run, and gbcode-font's peak resident
# memory with /usr/bin/time -v.
# Usage: bench/font.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
font_program=$build/font/gbcode-font
[[ -x "$font_program" ]] || { echo "font.sh: $font_program is not built" >&2; exit 1; }
uming=/usr/share/fonts/truetype/arphic/uming.ttc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
json=$work/hyperfine.json
hyperfine --warmup 2 --runs 10 --ignore-failure --export-json "$json" \
    -n pillow16 "/usr/bin/python3 bench/font_pillow.py $uming 16 > $work/pillow16" \
    -n font16 "$font_program --font=$uming --size=16 --all --format=bin > $work/font16" \
    -n pillow24 "/usr/bin/python3 bench/font_pillow.py $uming 24 > $work/pillow24" \
    -n font24 "$font_program --font=$uming --size=24 --all --format=bin > $work/font24"

/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for size in (16, 24):
    pillow, font = runs[f"pillow{size}"], runs[f"font{size}"]
    cpu = {name: (r["user"] + r["system"]) * 1000 for name, r in (("pillow", pillow), ("font", font))}
    goal = " (goal >= 10x)" if size == 16 else ""
    print(f"{size} x {size}, all 8178 positions, median: Pillow {pillow['median'] * 1000:.1f} ms, "
          f"gbcode-font {font['median'] * 1000:.1f} ms, {pillow['median'] / font['median']:.1f}x "
          f"faster{goal}; processor time, mean: Pillow {cpu['pillow']:.0f} ms, "
          f"gbcode-font {cpu['font']:.0f} ms ({cpu['pillow'] / cpu['font']:.1f}x)")
PY

# The characters of a firmware's sources: the tree's literals, their glyphs from an HZK16
# file, against grep -o extracting the same literals (in the C locale, grep's quickest).
tree=$work/tree
/usr/bin/python3 bench/font_sources.py "$tree" 100
"$font_program" --font=$uming --size=16 --all --format=bin -o "$work/HZK16" 2>/dev/null || true
sources_json=$work/sources.json
chars_from="$font_program --hzk=$work/HZK16 --chars-from=$tree --format=bin"
hyperfine --warmup 1 --runs 5 --export-json "$sources_json" \
    -n grep "LC_ALL=C grep -rhoE --include='*.[ch]' '\"([^\"\\\\]|\\\\.)*\"' $tree > $work/grep" \
    -n font "$chars_from > $work/glyphs 2> $work/messages"
peak=$(/usr/bin/time -v $chars_from 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')

/usr/bin/python3 - "$sources_json" "$peak" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
grep, font = runs["grep"]["median"], runs["font"]["median"]
print(f"--chars-from over 100 MB of sources, median: grep -o {grep * 1000:.0f} ms, gbcode-font "
      f"{font * 1000:.0f} ms, {font / grep:.2f}x grep's time (goal < 2x); peak resident memory "
      f"{int(sys.argv[2]) / 1024:.1f} MB (goal < 10 MB)")
PY
