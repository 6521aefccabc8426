#!/usr/bin/env bash
# Builds the web page and runs its benchmark in Debian's chromium: size, time to the first result, recompute.
# Usage: web-bench.sh [BUILD]   (PAGE_PAIRS sets the number of paired page loads, default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
scripts/build-web.sh "$build" > /dev/null
scripts/web-test-tools.sh
BRIMLO_SITE=$PWD/$build/site node bench/web/web_bench.mjs "${PAGE_PAIRS:-30}"
