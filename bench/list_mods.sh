#!/usr/bin/env bash
# The list_mods benchmark in the three runs its goals are judged by, each in a process of its own
# under /usr/bin/time -v (so its peak memory is its own): 1,000 zip mods on all cores, the same on
# one core (taskset -c 0), and 1,000 mods sixteen times larger, whose peak memory should match
# the first run's. Usage: bench/list_mods.sh [path of bench_list_mods]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-"$root/build/bench_list_mods"}
[ -x "$bench" ] || { echo "build it first: make build (or cmake --build --preset release)" >&2; exit 2; }

run() {
  local label=$1 filter=$2
  shift 2
  local timing
  timing=$(mktemp)
  echo "== $label"
  /usr/bin/time -v "$@" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>"$timing" | grep -E '_(mean|median|stddev) '
  grep -E 'Maximum resident set size' "$timing"
  rm -f "$timing"
}

run "all cores ($(nproc)), 1000 mods of 64 KiB" '^BM_ListMods/1000/64/'
run "one core, 1000 mods of 64 KiB" '^BM_ListMods/1000/64/' taskset -c 0
run "all cores, 1000 mods of 1 MiB" '^BM_ListMods/1000/1024/'
