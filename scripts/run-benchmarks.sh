#!/usr/bin/env bash
# Runs every benchmark built by the release preset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for b in "$root"/build/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
