#!/usr/bin/env bash
# The list_mods benchmarks behind the goals in bench/README.md, each run in a process of its own:
#   1. in process (bench_list_mods), on the realistic fixture (1,000 zips of 23 entries): a full
#      scan (every archive opened) and a warm rescan (unchanged zips), each on 8 cores
#      (taskset -c 0-7) and on one (taskset -c 0), with the machine's load and the full scan's
#      ratio; then the 3-entry runs under /usr/bin/time -v;
#   2. whole processes side by side: `tovrin-devtool call list_mods '{}'` against a plain Python
#      zipfile loop over the same 1,000 realistic mods, on all cores and on 8, with the ratio;
#   3. peak memory of `call list_mods` at 1,000 and 4,000 realistic mods and its growth per mod.
# Usage: bench/list_mods.sh [build folder with bench_list_mods and tovrin-devtool]
# The fixtures are written to a temporary folder (about 800 MB) and removed at the end, unless
# TOVRIN_BENCH_FIXTURES names a folder to keep them in and reuse.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
bench="$build/bench_list_mods"
devtool="$build/tovrin-devtool"
for tool in "$bench" "$devtool"; do
  [ -x "$tool" ] || { echo "build it first: make build (missing $tool)" >&2; exit 2; }
done

last_run=$(mktemp)  # the latest in-process run's medians
own_fixtures=
fixtures=${TOVRIN_BENCH_FIXTURES:-}
if [ -z "$fixtures" ]; then
  fixtures=$(mktemp -d)
  own_fixtures=$fixtures
fi
trap 'rm -f "$last_run"; [ -z "$own_fixtures" ] || rm -rf "$own_fixtures"' EXIT
fixture() {  # the home folder holding $1 realistic mods, written once
  local home="$fixtures/home$1"
  [ -d "$home/.config/VintagestoryData/Mods" ] || python3 "$here/mods_fixture.py" "$home" "$1" >/dev/null
  echo "$home"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }  # other builds on the machine move the figures

in_process() {
  local label=$1 filter=$2
  shift 2
  echo "== $label (load $(load))"
  "$@" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=7 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(median|stddev) ' | tee "$last_run"
}

median_ms() { grep -m1 '_median ' "$1" | awk '{print $2}'; }

with_peak_memory() {
  local label=$1 filter=$2
  shift 2
  local timing
  timing=$(mktemp)
  echo "== $label"
  /usr/bin/time -v "$@" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>"$timing" | grep -E '_(median|stddev) '
  grep -E 'Maximum resident set size' "$timing"
  rm -f "$timing"
}

peak_kib() {  # the peak resident memory of one `call list_mods` over home $1, in KiB
  local timing
  timing=$(mktemp)
  env $(env | grep -o '^XDG_[A-Z_]*' | sed 's/^/-u /') HOME="$1" \
    /usr/bin/time -v "$devtool" call list_mods '{}' >/dev/null 2>"$timing"
  grep -E 'Maximum resident set size' "$timing" | grep -oE '[0-9]+$'
  rm -f "$timing"
}

echo "# 1. In process, realistic fixture (1,000 zips of 23 entries)"
in_process "full scan, 8 cores" '^BM_ListModsRealistic/1000/' taskset -c 0-7
eight=$(median_ms "$last_run")
in_process "full scan, one core" '^BM_ListModsRealistic/1000/' taskset -c 0
one=$(median_ms "$last_run")
python3 -c "print('full scan: one core / 8 cores = %.1fx' % ($one / $eight))"
in_process "warm rescan, $(nproc) cores" '^BM_RescanRealistic/1000/'
in_process "warm rescan, 8 cores" '^BM_RescanRealistic/1000/' taskset -c 0-7
in_process "warm rescan, one core" '^BM_RescanRealistic/1000/' taskset -c 0
echo "# 1b. In process, 3-entry fixture"
with_peak_memory "all cores ($(nproc)), 1000 mods of 64 KiB" '^BM_ListMods/1000/64/'
with_peak_memory "one core, 1000 mods of 64 KiB" '^BM_ListMods/1000/64/' taskset -c 0
with_peak_memory "all cores, 1000 mods of 1 MiB" '^BM_ListMods/1000/1024/'

home1000=$(fixture 1000)
echo "# 2. Whole process, side by side with the Python zipfile loop (1,000 realistic mods)"
echo "== all cores ($(nproc))"
python3 "$here/side_by_side.py" "$devtool" "$home1000"
echo "== 8 cores"
python3 "$here/side_by_side.py" "$devtool" "$home1000" --cpus 0-7

home4000=$(fixture 4000)
echo "# 3. Peak memory of call list_mods (realistic mods)"
peak1000=$(peak_kib "$home1000")
peak4000=$(peak_kib "$home4000")
echo "1,000 mods: $((peak1000 / 1024)) MiB; 4,000 mods: $((peak4000 / 1024)) MiB;" \
  "growth $(((peak4000 - peak1000) * 1024 / 3000 / 1000)) KB per mod"
