#!/bin/sh
# browse_mods side by side: the C++ benchmark (which exports its catalogue and pages), then the
# Python reference loop over the same catalogue, which first checks it gives the same pages.
#   bench/browse_mods.sh [path/to/bench_browse_mods]
set -eu
bench=${1:-build/bench_browse_mods}
export_dir=$(mktemp -d)
trap 'rm -rf "$export_dir"' EXIT
TOVRIN_BENCH_EXPORT=$export_dir "$bench" --benchmark_counters_tabular=true
python3 "$(dirname "$0")/browse_mods_reference.py" "$export_dir"
