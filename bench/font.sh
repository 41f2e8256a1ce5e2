#!/usr/bin/env bash
# gbcode-font against its yardsticks, each group in one hyperfine run:
#   - making an HZK16 file, --all --size=16 --format=bin, from AR PL UMing (uming.ttc: its
#     16-dot strike), against bench/font_pillow.py doing the same job with Pillow; and at
#     24 dots, where both render the outlines, gbcode-font on every core and on one;
#   - four characters at 24 dots from AR PL UMing against Pillow drawing the same four:
#     gbcode-font with no place kept (a cache folder of its own each run) and with the
#     place its first run kept;
#   - an LVGL font of every GB2312 character at 16 dots, 4 bits a dot, from Droid Sans
#     Fallback, against LVGL's own lv_font_conv (npm, installed into the build by
#     tools/install-test-npm.sh) making the same uncompressed font, as C and as LVGL's
#     binary font;
#   - --chars-from over a source tree of 100 MB (bench/font_sources.py) against grep -o
#     of the same string literals, and gbcode-font's peak resident memory with
#     /usr/bin/time -v.
# Prints the medians and the ratios. gbcode-font exits 1 on UMing (the font lacks 0394)
# and Droid (it lacks some symbols), which hyperfine is told to accept.
# Usage: bench/font.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
font_program=$build/font/gbcode-font
[[ -x "$font_program" ]] || { echo "font.sh: $font_program is not built" >&2; exit 1; }
uming=/usr/share/fonts/truetype/arphic/uming.ttc
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
tools/install-test-npm.sh "$build/npm"
lv_font_conv=$build/npm/node_modules/.bin/lv_font_conv

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The places gbcode-font keeps, here and nowhere else; "cold" runs start without one.
export XDG_CACHE_HOME=$work/cache
cold="rm -rf $work/cold && XDG_CACHE_HOME=$work/cold"
json=$work/hyperfine.json
# lv_font_conv takes its characters on the command line.
gb2312=$(/usr/bin/python3 -c '
import sys
sys.path.insert(0, "tests/support")
from reference import gb2312_positions
print("".join(c for _, _, c in gb2312_positions() if c))')
hyperfine --warmup 2 --runs 10 --ignore-failure --export-json "$json" \
    -n pillow16 "/usr/bin/python3 bench/font_pillow.py $uming 16 > $work/pillow16" \
    -n font16 "$font_program --font=$uming --size=16 --all --format=bin -o $work/font16" \
    -n font16cold "$cold $font_program --font=$uming --size=16 --all --format=bin \
-o $work/font16cold" \
    -n pillow24 "/usr/bin/python3 bench/font_pillow.py $uming 24 > $work/pillow24" \
    -n font24 "$font_program --font=$uming --size=24 --all --format=bin -o $work/font24" \
    -n font24one "taskset -c 0 $font_program --font=$uming --size=24 --all --format=bin \
-o $work/font24one" \
    -n font24cold "$cold $font_program --font=$uming --size=24 --all --format=bin \
-o $work/font24cold" \
    -n pillow4 "/usr/bin/python3 bench/font_pillow.py $uming 24 你好世界 > $work/pillow4" \
    -n font4 "$font_program --font=$uming --size=24 --format=bin 你好世界 -o $work/font4" \
    -n font4cold "$cold $font_program --font=$uming --size=24 --format=bin 你好世界 \
-o $work/font4cold" \
    -n lv_font_conv "node $lv_font_conv --font $droid --size 16 --bpp 4 --format lvgl \
--no-compress --no-kerning --symbols '$gb2312' -o $work/lv.c" \
    -n lvgl "$font_program --font=$droid --size=16 --bpp=4 --format=lvgl --set=gb2312 \
-o $work/lvgl.c" \
    -n lv_font_conv_bin "node $lv_font_conv --font $droid --size 16 --bpp 4 --format bin \
--no-compress --no-kerning --symbols '$gb2312' -o $work/lv.bin" \
    -n lvgl_bin "$font_program --font=$droid --size=16 --bpp=4 --format=lvgl-bin --set=gb2312 \
-o $work/lvgl.bin"

/usr/bin/python3 - "$json" "$(nproc)" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}


def ms(run):
    return run["median"] * 1000


def cpu(run):
    return (run["user"] + run["system"]) * 1000


def compare(what, yardstick, name, ours, goal):
    y, o = runs[yardstick], runs[ours]
    print(f"{what}, median: {name} {ms(y):.1f} ms, gbcode-font {ms(o):.1f} ms, "
          f"{y['median'] / o['median']:.1f}x faster (goal >= {goal}x); processor time, mean: "
          f"{name} {cpu(y):.0f} ms, gbcode-font {cpu(o):.0f} ms ({cpu(y) / cpu(o):.1f}x)")


print(f"on {sys.argv[2]} cores")
compare("16 x 16 strike, all 8178 positions", "pillow16", "Pillow", "font16", 20)
compare("16 x 16 strike, no place kept", "pillow16", "Pillow", "font16cold", 20)
compare("24 x 24 outlines, all 8178 positions", "pillow24", "Pillow", "font24", 10)
compare("24 x 24 outlines on one core", "pillow24", "Pillow", "font24one", 10)
compare("24 x 24 outlines, no place kept", "pillow24", "Pillow", "font24cold", 10)
compare("four characters at 24 dots", "pillow4", "Pillow", "font4", 1)
compare("four characters at 24 dots, no place kept", "pillow4", "Pillow", "font4cold", 1)
compare("LVGL font, 7445 characters, 16 dots, 4 bits", "lv_font_conv", "lv_font_conv", "lvgl", 20)
compare("LVGL binary font, 7445 characters, 16 dots, 4 bits", "lv_font_conv_bin", "lv_font_conv",
        "lvgl_bin", 20)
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
