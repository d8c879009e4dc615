#!/usr/bin/env bash
# The Modlists page's community section with 100,000 public lists, in chromium against
# `tovrin-devtool serve` and the fake cloud: the listing's reply time, the time from the reply to
# the first cards (the goal: under a second), long tasks while loading and scrolling, and the cards
# kept in the document. Needs the devtool (the debug build's, or TOVRIN_DEVTOOL) with the current
# page embedded.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec npx vitest run --config tests/bench/vitest.config.ts tests/bench/communityPage.bench-page.ts
