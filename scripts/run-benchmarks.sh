#!/usr/bin/env bash
# Runs every benchmark of a build folder: the calculation's per-call cost, start-up time and memory, the command line.
set -euo pipefail
build=${1:-build}
"$build/bench/calc/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$build/bench/startup/brimlo-startup-bench" "${STARTUP_PAIRS:-30}"
# The same on Wayland, in a private headless sway, where the toolkit has that backend.
if grep -q '^BRIMLO_WAYLAND:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  python3 "$(dirname "$0")/../tests/wayland/sway_session.py" -- "$build/bench/startup/brimlo-startup-bench" --wayland \
    "${STARTUP_PAIRS:-30}" "$build/ui/brimlo-rate-calculator" "$build/bench/startup/brimlo-bare-window" \
    "$build/bench/startup/brimlo-text-window"
fi
"$build/bench/cli/brimlo-cli-bench" "${CLI_PAIRS:-300}"
