#!/usr/bin/env bash
# gbcode-lookup on 10 MB of GB2312 text in UTF-8, in one run: --format=c against
# iconv -f UTF-8 -t GB2312 on the same input, and --format=csv, timed with hyperfine;
# then peak resident memory with /usr/bin/time -v at 1 MB and 10 MB, which should be
# the same. Prints the medians and the ratios.
# Usage: bench/lookup.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
lookup=$build/lookup/gbcode-lookup
[[ -x "$lookup" ]] || { echo "lookup.sh: $lookup is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every GB2312 character in a fixed random order, over and over, in lines of 40;
# but 0104 and 0110, whose code points differ between converters.
/usr/bin/python3 - "$work" <<'PY'
import random, sys
characters = []
for area in range(1, 95):
    for position in range(1, 95):
        if (area, position) in ((1, 4), (1, 10)):
            continue
        try:
            characters.append(bytes([0xA0 + area, 0xA0 + position]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
random.seed(2312)
for megabytes in (1, 10):
    size = megabytes * 1024 * 1024
    lines, length = [], 0
    while length < size:
        line = "".join(random.choices(characters, k=40)) + "\n"
        lines.append(line)
        length += len(line.encode())
    with open(f"{sys.argv[1]}/text-{megabytes}mb.txt", "w", encoding="utf-8") as f:
        f.write("".join(lines))
PY
input=$work/text-10mb.txt

json=$work/hyperfine.json
hyperfine --warmup 3 --runs 30 --export-json "$json" \
    -n iconv "iconv -f UTF-8 -t GB2312 < $input" \
    -n c "$lookup --format=c < $input" \
    -n csv "$lookup --format=csv < $input"

peak_rss_kb() {
    /usr/bin/time -v "$lookup" "$1" <"$2" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'
}
rss=()
for format in --format=c --format=csv; do
    for megabytes in 1 10; do
        rss+=("$(peak_rss_kb "$format" "$work/text-${megabytes}mb.txt")")
    done
done

/usr/bin/python3 - "$json" "${rss[@]}" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
iconv, c, csv = (runs[name]["median"] for name in ("iconv", "c", "csv"))
# Processor time as well: on a loaded machine the wall-clock time also counts waiting.
cpu = {name: (runs[name]["user"] + runs[name]["system"]) * 1000 for name in runs}
c1, c10, csv1, csv10 = (int(kb) / 1024 for kb in sys.argv[2:6])
print(f"10 MB, median: iconv {iconv * 1000:.1f} ms, --format=c {c * 1000:.1f} ms "
      f"(ratio {c / iconv:.2f}, goal <= 1), --format=csv {csv * 1000:.1f} ms "
      f"(ratio {csv / iconv:.2f}, goal <= 2)")
print(f"processor time (user + system), mean: iconv {cpu['iconv']:.0f} ms, "
      f"--format=c {cpu['c']:.0f} ms (ratio {cpu['c'] / cpu['iconv']:.2f}), "
      f"--format=csv {cpu['csv']:.0f} ms (ratio {cpu['csv'] / cpu['iconv']:.2f})")
print(f"peak RSS at 1 MB / 10 MB: --format=c {c1:.1f} / {c10:.1f} MB, "
      f"--format=csv {csv1:.1f} / {csv10:.1f} MB")
PY
