#!/usr/bin/env bash
# The Installed mods page with 1,000 mods against 50 (the anchor), in chromium against
# `tovrin-devtool serve` and the fake Mod DB: long tasks and rows in the DOM per step.
# Needs the debug build's devtool (or TOVRIN_DEVTOOL) with the current page embedded.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec npx vitest run --config tests/bench/vitest.config.ts
