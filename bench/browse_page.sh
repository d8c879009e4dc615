#!/usr/bin/env bash
# The Mod DB browser on a generated 20,000-mod catalogue, 1,200 cards against 120 (the anchor), in
# chromium against `tovrin-devtool serve` and the fake Mod DB: long tasks and cards per step.
# Needs the debug build's devtool (or TOVRIN_DEVTOOL) with the current page embedded.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec npx vitest run --config tests/bench/vitest.config.ts tests/bench/browsePage.bench-page.ts
