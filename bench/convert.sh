#!/usr/bin/env bash
# gbcode-convert against iconv, in one run each:
# - a tree of 10,000 GBK source files, 1 GB in all (100 folders of 100, 10-190 KB each,
#   C with Chinese comments), made in a temporary folder: gbcode-convert converting it
#   in place (--from=auto, as users run it) against find -exec iconv writing each file's
#   UTF-8 to a new file beside it; hyperfine, the tree copied afresh before each timing;
# - one file of 100 MB of the mixed text of bench/lookup.sh in GB 18030 to UTF-8, and its
#   UTF-8 back to GB 18030, against iconv -o on the same file;
# - peak resident memory of gbcode-convert at 1 MB and 100 MB (/usr/bin/time -v), which
#   should not grow with the file.
# Prints the medians, processor times and ratios.
# Usage: bench/convert.sh [build directory, default build] [timings of each, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-5}
convert=$(realpath "$build/convert/gbcode-convert")
[[ -x "$convert" ]] || { echo "convert.sh: $convert is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
random.seed(18030)
characters = []
for area in range(16, 88):
    for position in range(1, 95):
        try:
            characters.append(bytes([0xA0 + area, 0xA0 + position]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
def line():
    words = "".join(random.choice(characters) for _ in range(random.randint(4, 16)))
    code = random.choice(["x = read_sensor(channel);", "if (state == READY) {", "}",
                          "buffer[i] = (uint8_t)(value >> 8);", "return HAL_OK;"])
    return f"    {code:<40} // {words}\n"
text = "".join(line() for _ in range(60000)).encode("gbk")
tree = os.path.join(work, "pristine")
for folder in range(100):
    os.makedirs(os.path.join(tree, f"module{folder:02d}"))
    for number in range(100):
        size = random.randint(10_000, 190_000)
        start = text.index(b"\n", random.randrange(len(text) - size)) + 1
        end = text.index(b"\n", start + size - 200) + 1
        with open(os.path.join(tree, f"module{folder:02d}", f"file{number:02d}.c"), "wb") as f:
            f.write(text[start:end])
# One large file: the mixed text of bench/lookup.sh's kind in GB 18030, 100 MB.
mixed = "".join(random.choice(characters) if random.random() < 0.6 else
                chr(random.randint(0x21, 0x7E)) if random.random() < 0.6 else
                chr(random.choice([random.randint(0x100, 0x17F), random.randint(0x1F600, 0x1F64F),
                                   random.randint(0x20100, 0x203FF)]))
                for _ in range(400_000))
lines = "\n".join(mixed[i:i + 40] for i in range(0, len(mixed), 40)) + "\n"
data = lines.encode("gb18030")
for megabytes in (1, 100):
    size = megabytes * 1024 * 1024
    whole = data * (size // len(data) + 1)
    with open(os.path.join(work, f"gb18030-{megabytes}mb.txt"), "wb") as f:
        f.write(whole[:whole.rindex(b"\n", 0, size) + 1])
PY
du -sb "$work/pristine" | awk '{printf "tree: %.0f MB in ", $1 / 1e6}'
find "$work/pristine" -type f | wc -l

big=$work/gb18030-100mb.txt
iconv -f GB18030 -t UTF-8 "$big" > "$work/utf8-100mb.txt"
json=$work/hyperfine.json
cd "$work"
tree="rm -rf tree && cp -a pristine tree"
decode="cp gb18030-100mb.txt file.txt"
encode="cp utf8-100mb.txt file.txt"
# hyperfine takes one --prepare a command, in the commands' order.
hyperfine --runs "$runs" --export-json "$json" \
    --prepare "$tree" -n iconv-tree \
    "find tree -type f -name '*.c' -exec iconv -f GBK -t UTF-8 -o {}.utf8 {} \\;" \
    --prepare "$tree" -n convert-tree "$convert tree > /dev/null" \
    --prepare "$decode" -n iconv-decode "iconv -f GB18030 -t UTF-8 -o file.utf8 file.txt" \
    --prepare "$decode" -n convert-decode "$convert --from=gb18030 file.txt > /dev/null" \
    --prepare "$encode" -n iconv-encode "iconv -f UTF-8 -t GB18030 -o file.gb file.txt" \
    --prepare "$encode" -n convert-encode "$convert --to=gb18030 file.txt > /dev/null"
cd - > /dev/null

peak_rss_kb() {
    cp "$1" "$work/rss.txt"
    /usr/bin/time -v "$convert" --from=gb18030 "$work/rss.txt" 2>&1 >/dev/null |
        awk '/Maximum resident/ {print $6}'
}
rss1=$(peak_rss_kb "$work/gb18030-1mb.txt")
rss100=$(peak_rss_kb "$work/gb18030-100mb.txt")

/usr/bin/python3 - "$json" "$rss1" "$rss100" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
median = {name: run["median"] * 1000 for name, run in runs.items()}
cpu = {name: (run["user"] + run["system"]) * 1000 for name, run in runs.items()}
for what, ours, theirs, goal in (
        ("tree of 10,000 GBK files, 1 GB, to UTF-8", "convert-tree", "iconv-tree",
         "goal: at most 1.5 times iconv's time"),
        ("100 MB of GB 18030 to UTF-8", "convert-decode", "iconv-decode", "goal: 4 times"),
        ("100 MB of UTF-8 to GB 18030", "convert-encode", "iconv-encode", "goal: 3 times")):
    print(f"{what}, median: iconv {median[theirs]:.0f} ms, gbcode-convert {median[ours]:.0f} ms "
          f"({median[theirs] / median[ours]:.2f} times iconv's speed, {goal}); processor time "
          f"{cpu[theirs]:.0f} / {cpu[ours]:.0f} ms ({cpu[theirs] / cpu[ours]:.2f} times)")
print(f"peak RSS of gbcode-convert --from=gb18030 at 1 MB / 100 MB: "
      f"{int(sys.argv[2]) / 1024:.1f} / {int(sys.argv[3]) / 1024:.1f} MB")
PY
