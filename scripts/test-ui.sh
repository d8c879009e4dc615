#!/usr/bin/env bash
# Runs the front end's tests (Vitest, then Playwright against the real back end) once the front
# end exists.
set -euo pipefail
ui="$(cd "$(dirname "$0")/.." && pwd)/ui"
[ -f "$ui/package.json" ] || exit 0
cd "$ui"
npm run --silent test
