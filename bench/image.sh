#!/usr/bin/env bash
# Every GB2312 glyph read through gbfont.h from memory, the image in cells against the same
# glyphs coded (--compress), at 1 bit a dot: AR PL UMing's 16-dot strike and WenQuanYi's
# 12-dot font. Google Benchmark, 10 repetitions each, the medians printed with the ratio.
# Usage: bench/image.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
for program in font/gbcode-font bench/bench_image; do
    [[ -x "$build/$program" ]] || { echo "image.sh: $build/$program is not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
images=()
for source in uming16:/usr/share/fonts/truetype/arphic/uming.ttc:16 \
              wenquanyi12:/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf:12; do
    IFS=: read -r name font size <<<"$source"
    for form in cells coded; do
        "$build/font/gbcode-font" --font="$font" --size="$size" --set=gb2312 --format=image \
            $([[ $form == coded ]] && echo --compress) -o "$work/$name-$form.img" 2>/dev/null ||
            true # AR PL UMing lacks one character, which is said
        images+=("$work/$name-$form.img")
    done
done
"$build/bench/bench_image" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_format=json "${images[@]}" > "$work/bench.json"
/usr/bin/python3 - "$work/bench.json" <<'PYTHON'
import json, os, sys
medians = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        medians[os.path.basename(run["run_name"])] = run
for name in ("uming16", "wenquanyi12"):
    cells, coded = medians[f"{name}-cells.img"], medians[f"{name}-coded.img"]
    per = lambda run: 1e9 / run["items_per_second"]
    print(f"{name}: cells {per(cells):.0f} ns a glyph, coded {per(coded):.0f} ns a glyph, "
          f"{per(coded) / per(cells):.1f}x")
PYTHON
