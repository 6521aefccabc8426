#!/usr/bin/env bash
# Runs every benchmark of a build folder: the calculation's per-call cost, start-up time and memory, the command line.
set -euo pipefail
build=${1:-build}
"$build/bench/calc/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$build/bench/startup/brimlo-startup-bench" "${STARTUP_PAIRS:-30}"
"$build/bench/cli/brimlo-cli-bench" "${CLI_PAIRS:-300}"
