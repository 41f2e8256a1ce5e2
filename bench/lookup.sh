#!/usr/bin/env bash
# gbcode-lookup on 10 MB of GB2312 text in UTF-8, in one run: --format=c against
# iconv -f UTF-8 -t GB2312 on the same input, and --format=csv; and on 10 MB of mixed
# text (GB2312's characters, ASCII, and characters that take four bytes in GB 18030),
# --charset=gb18030 --format=c against iconv -f UTF-8 -t GB18030; all timed with
# hyperfine in one run. Then peak resident memory with /usr/bin/time -v at 1 MB and
# 10 MB, which should differ by no more than the C literal's bytes held in memory
# (8 MiB at most). Prints the medians and the ratios; then those of GB-encoded input
# (its section below).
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
# Four bytes in GB 18030: Latin Extended-A (most of it), emoji, the second plane's
# ideographs; but the six of the second plane that glibc's iconv has in two bytes.
four_bytes = ([chr(c) for c in range(0x100, 0x180) if len(chr(c).encode("gb18030")) == 4]
              + [chr(c) for c in range(0x1F600, 0x1F650)]
              + [chr(c) for c in range(0x20000, 0x20400)
                 if c not in (0x20087, 0x20089, 0x200CC)])
ascii = [chr(c) for c in range(0x21, 0x7F)]
random.seed(2312)


def write(name, megabytes, pick):
    size = megabytes * 1024 * 1024
    lines, length = [], 0
    while length < size:
        line = "".join(pick() for _ in range(40)) + "\n"
        lines.append(line)
        length += len(line.encode())
    with open(f"{sys.argv[1]}/{name}-{megabytes}mb.txt", "w", encoding="utf-8") as f:
        f.write("".join(lines))


def mixed():
    kind = random.random()
    return random.choice(characters if kind < 0.6 else ascii if kind < 0.85 else four_bytes)


for megabytes in (1, 10):
    write("text", megabytes, lambda: random.choice(characters))
    write("mixed", megabytes, mixed)
PY
input=$work/text-10mb.txt
mixed=$work/mixed-10mb.txt

json=$work/hyperfine.json
hyperfine --warmup 3 --runs 30 --export-json "$json" \
    -n iconv "iconv -f UTF-8 -t GB2312 < $input" \
    -n c "$lookup --format=c < $input" \
    -n csv "$lookup --format=csv < $input" \
    -n iconv-gb18030 "iconv -f UTF-8 -t GB18030 < $mixed" \
    -n c-gb18030 "$lookup --charset=gb18030 --format=c < $mixed"

peak_rss_kb() {
    /usr/bin/time -v "$lookup" "${@:2}" <"$1" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'
}
rss=()
for options in --format=c --format=csv; do
    for megabytes in 1 10; do
        rss+=("$(peak_rss_kb "$work/text-${megabytes}mb.txt" "$options")")
    done
done
for megabytes in 1 10; do
    rss+=("$(peak_rss_kb "$work/mixed-${megabytes}mb.txt" --charset=gb18030 --format=c)")
done

/usr/bin/python3 - "$json" "${rss[@]}" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
iconv, c, csv, iconv18030, c18030 = (runs[name]["median"] for name in
                                      ("iconv", "c", "csv", "iconv-gb18030", "c-gb18030"))
# Processor time as well: on a loaded machine the wall-clock time also counts waiting.
cpu = {name: (runs[name]["user"] + runs[name]["system"]) * 1000 for name in runs}
c1, c10, csv1, csv10, g1, g10 = (int(kb) / 1024 for kb in sys.argv[2:8])
# The C literal holds the text's line ends too, as iconv's output does.
print(f"10 MB of GB2312, median: iconv {iconv * 1000:.1f} ms, --format=c {c * 1000:.1f} ms "
      f"(ratio {c / iconv:.2f}: {iconv / c:.2f} times iconv's throughput, goal >= 4), "
      f"--format=csv {csv * 1000:.1f} ms (ratio {csv / iconv:.2f}, goal <= 1)")
print(f"10 MB mixed, median: iconv -t GB18030 {iconv18030 * 1000:.1f} ms, "
      f"--charset=gb18030 --format=c {c18030 * 1000:.1f} ms "
      f"(ratio {c18030 / iconv18030:.2f}, goal <= 1)")
print(f"processor time (user + system), mean: iconv {cpu['iconv']:.0f} ms, "
      f"--format=c {cpu['c']:.0f} ms (ratio {cpu['c'] / cpu['iconv']:.2f}: "
      f"{cpu['iconv'] / cpu['c']:.2f} times), "
      f"--format=csv {cpu['csv']:.0f} ms (ratio {cpu['csv'] / cpu['iconv']:.2f}); "
      f"iconv -t GB18030 {cpu['iconv-gb18030']:.0f} ms, --charset=gb18030 --format=c "
      f"{cpu['c-gb18030']:.0f} ms (ratio {cpu['c-gb18030'] / cpu['iconv-gb18030']:.2f})")
print(f"peak RSS at 1 MB / 10 MB: --format=c {c1:.1f} / {c10:.1f} MB, "
      f"--format=csv {csv1:.1f} / {csv10:.1f} MB, --charset=gb18030 --format=c "
      f"{g1:.1f} / {g10:.1f} MB")
PY

# GB-encoded input: the mixed text in GB 18030, 10 MB of its bytes, decoded to UTF-8 by
# --from=gb18030 --convert against iconv -f GB18030 -t UTF-8 (goal: at least twice as
# fast); and --detect on 100 MB of it against iconv converting the same (goal: faster).
# Encoding: the mixed text to GB 18030 and the GB2312 text to GBK with --convert
# --charset against iconv -t the same (goal: three times as fast).
# Peak resident memory of each at 1 MB / 10 MB / 100 MB, which should be flat.
/usr/bin/python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
text = open(f"{folder}/mixed-10mb.txt", "rb").read().decode().encode("gb18030")
size = 10 * 1024 * 1024
data = (text * (size // len(text) + 1))
data = data[:data.rindex(b"\n", 0, size) + 1]
open(f"{folder}/gb18030-1mb.txt", "wb").write(data[:data.rindex(b"\n", 0, size // 10) + 1])
open(f"{folder}/gb18030-10mb.txt", "wb").write(data)
open(f"{folder}/gb18030-100mb.txt", "wb").write(data * 10)
PY
gb=$work/gb18030-10mb.txt
gb100=$work/gb18030-100mb.txt
gbjson=$work/hyperfine-gb.json
hyperfine --warmup 3 --runs 30 --export-json "$gbjson" \
    -n iconv-decode "iconv -f GB18030 -t UTF-8 < $gb" \
    -n from-convert "$lookup --from=gb18030 --convert < $gb" \
    -n iconv-100mb "iconv -f GB18030 -t UTF-8 < $gb100" \
    -n detect-100mb "$lookup --detect < $gb100" \
    -n iconv-encode-gb18030 "iconv -f UTF-8 -t GB18030 < $mixed" \
    -n encode-gb18030 "$lookup --convert --charset=gb18030 < $mixed" \
    -n iconv-encode-gbk "iconv -f UTF-8 -t GBK < $input" \
    -n encode-gbk "$lookup --convert --charset=gbk < $input"
gbrss=()
for megabytes in 1 10 100; do
    gbrss+=("$(peak_rss_kb "$work/gb18030-${megabytes}mb.txt" --from=gb18030 --convert)")
    gbrss+=("$(peak_rss_kb "$work/gb18030-${megabytes}mb.txt" --detect)")
done
/usr/bin/python3 - "$gbjson" "${gbrss[@]}" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
median = {name: run["median"] * 1000 for name, run in runs.items()}
cpu = {name: (run["user"] + run["system"]) * 1000 for name, run in runs.items()}
c1, d1, c10, d10, c100, d100 = (int(kb) / 1024 for kb in sys.argv[2:8])
print(f"10 MB of GB 18030 to UTF-8, median: iconv {median['iconv-decode']:.1f} ms, "
      f"--from=gb18030 --convert {median['from-convert']:.1f} ms "
      f"({median['iconv-decode'] / median['from-convert']:.2f} times iconv's speed, goal >= 2); "
      f"processor time {cpu['iconv-decode']:.0f} / {cpu['from-convert']:.0f} ms "
      f"({cpu['iconv-decode'] / cpu['from-convert']:.2f} times)")
print(f"100 MB of GB 18030, median: iconv converting it {median['iconv-100mb']:.0f} ms, "
      f"--detect {median['detect-100mb']:.0f} ms "
      f"({median['iconv-100mb'] / median['detect-100mb']:.2f} times iconv's speed, goal > 1)")
for target in ("gb18030", "gbk"):
    ours, theirs = median[f"encode-{target}"], median[f"iconv-encode-{target}"]
    print(f"10 MB of UTF-8 to {target}, median: iconv {theirs:.1f} ms, --convert "
          f"--charset={target} {ours:.1f} ms ({theirs / ours:.2f} times iconv's speed, "
          f"goal >= 3); processor time {cpu[f'iconv-encode-{target}']:.0f} / "
          f"{cpu[f'encode-{target}']:.0f} ms")
print(f"peak RSS at 1 / 10 / 100 MB: --from=gb18030 --convert {c1:.1f} / {c10:.1f} / "
      f"{c100:.1f} MB, --detect {d1:.1f} / {d10:.1f} / {d100:.1f} MB (goal < 8, flat)")
PY
