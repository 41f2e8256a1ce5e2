#!/usr/bin/env bash
# gbcode-font making an HZK16 file, --all --size=16 --format=bin, from AR PL UMing
# (uming.ttc: its 16-dot strike), against bench/font_pillow.py doing the same job with
# Pillow, in one hyperfine run; and at 24 dots, where both render the outlines. Prints
# the medians and the ratios. Both exit 1 for gbcode-font (the font lacks 0394), which
# hyperfine is told to accept.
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
