#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given number of seconds, each with its own
# corpus folder under build/fuzz/corpus. Exits non-zero on the first finding.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
for target in "$root"/build/fuzz/tools/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tools/fuzz/seeds/${name#fuzz_}"
  echo "== $name for ${seconds}s"
  if [ -d "$seeds" ]; then
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "$corpus" "$seeds"
  else
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "$corpus"
  fi
done
