#!/usr/bin/env bash
# Builds the web page and tests it in Debian's chromium and firefox-esr, against brimlo-rate run as a process.
# The test tools come from npm, pinned by tests/web/package-lock.json, installed once per lock file into a
# cache outside the work tree (BRIMLO_NODE_CACHE, default ~/.cache/brimlo/web-tests); no browser is downloaded.
# Usage: web-test.sh [BUILD] [node --test options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
shift || true
scripts/build-web.sh "$build"
scripts/web-test-tools.sh
export BRIMLO_SITE=$PWD/$build/site BRIMLO_RATE=$PWD/$build/host/cli/brimlo-rate BRIMLO_SCREENSHOTS=$PWD/$build/screenshots
start=$(date +%s)
node --test "$@" tests/web/
echo "web tests: $(( $(date +%s) - start )) s; screenshots in $build/screenshots"
