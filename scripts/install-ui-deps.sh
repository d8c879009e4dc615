#!/usr/bin/env bash
# Installs the front end's npm packages when package-lock.json changed since the last install.
set -euo pipefail
ui="$(cd "$(dirname "$0")/.." && pwd)/ui"
[ -f "$ui/package-lock.json" ] || exit 0
stamp="$ui/node_modules/.tovrin-installed"
if [ ! -f "$stamp" ] || [ "$ui/package-lock.json" -nt "$stamp" ]; then
  (cd "$ui" && npm ci --no-audit --no-fund --loglevel=error)
  touch "$stamp"
fi
