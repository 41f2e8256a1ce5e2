#!/usr/bin/env bash
# Compares gbcode's start-up with its floor in one run: a bare Qt window of the same size
# showing one line of Chinese text in the installed Song face (AR PL UMing CN). Times
# from start to the first painted window (both programs quit on their first paint) with
# hyperfine, and peak resident memory with /usr/bin/time -v. Prints the medians, the
# ratio and the difference against the goals: time within 1.10 times the floor's, peak
# RSS no higher than the floor's.
# Usage: bench/startup.sh [build directory, default build]
# Starts its own Xvfb when no DISPLAY is set, and its own session bus when none is.
# Needs hyperfine and the build targets bench_bare_window and gbcode_first_paint.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
floor=$build/bench/bench_bare_window
gbcode=$build/bench/gbcode_first_paint
for program in "$floor" "$gbcode"; do
    [[ -x "$program" ]] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

started=()
trap 'kill "${started[@]}" 2>/dev/null' EXIT
if [[ -z "${DISPLAY:-}" ]]; then
    for display in $(seq 90 120); do
        [[ -e /tmp/.X11-unix/X$display ]] || break
    done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    started+=($!)
    export DISPLAY=:$display
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        sleep 0.1
    done
fi
export QT_QPA_PLATFORM=xcb
# A session bus of their own, as on a desktop, for both: without one Qt's start has
# libdbus autolaunch a bus through dbus-launch, which gbcode declines and the floor
# would pay for.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    bus=$(mktemp -u)
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >/dev/null 2>&1 &
    started+=($!)
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
    for _ in $(seq 50); do
        [[ -S $bus ]] && break
        sleep 0.1
    done
fi

# A program just written by the linker sits in the page cache in large folios, which the
# kernel maps whole: up to a megabyte more of peak RSS than once it is read back from
# disk, as after an installation and a reboot. So both are put out of the cache first.
for program in "$floor" "$gbcode"; do
    sync "$program" # pages not yet written back stay in the cache
    dd if="$program" iflag=nocache count=0 status=none
done

json=$(mktemp)
hyperfine -N --warmup 5 --runs 40 --export-json "$json" -n floor "$floor" -n gbcode "$gbcode"

peak_rss_kb() {
    local samples=()
    for _ in 1 2 3 4 5; do
        samples+=("$(/usr/bin/time -v "$1" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}')")
    done
    printf '%s\n' "${samples[@]}" | sort -n | sed -n 3p
}
floor_rss=$(peak_rss_kb "$floor")
gbcode_rss=$(peak_rss_kb "$gbcode")

/usr/bin/python3 - "$json" "$floor_rss" "$gbcode_rss" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
floor, gbcode = results["floor"]["median"], results["gbcode"]["median"]
floor_rss, gbcode_rss = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1024
print(f"start to first paint, median: floor {floor * 1000:.1f} ms, gbcode {gbcode * 1000:.1f} ms, "
      f"ratio {gbcode / floor:.2f} (goal <= 1.10)")
# CPU time varies less than wall time on a loaded machine; hyperfine gives its means.
cpu = {name: (r["user"] + r["system"]) * 1000 for name, r in results.items()}
print(f"CPU time (user + system), mean: floor {cpu['floor']:.1f} ms, gbcode {cpu['gbcode']:.1f} ms, "
      f"ratio {cpu['gbcode'] / cpu['floor']:.2f}")
print(f"peak RSS, median of 5: floor {floor_rss:.1f} MB, gbcode {gbcode_rss:.1f} MB, "
      f"difference {gbcode_rss - floor_rss:+.1f} MB (goal <= +0)")
PY
rm -f "$json"
