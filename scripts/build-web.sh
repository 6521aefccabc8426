#!/usr/bin/env bash
# Builds the web page into BUILD/site: the host's icon writer and brimlo-rate (the page's tests compare
# with it) in BUILD/host, calc compiled to WebAssembly by Debian's emscripten in BUILD/wasm.
# Usage: build-web.sh [BUILD]   (default build-web; WERROR=ON makes warnings errors, as in every script)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=${JOBS:-$(nproc)}
scripts/setup.sh web
mkdir -p "$build"

# The host tools: no toolkit, no tests, no benchmarks.
cmake -S . -B "$build/host" -DCMAKE_BUILD_TYPE=Release -DBRIMLO_WERROR="${WERROR:-OFF}" -DBRIMLO_TOOLKIT=OFF \
  -DBUILD_TESTING=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF > "$build/host.log" 2>&1 || { cat "$build/host.log"; exit 1; }
cmake --build "$build/host" -j "$jobs" --target brimlo-png-writer brimlo-rate

# emscripten's optimiser runs under Node.js and finds node-acorn through NODE_PATH.
# Debian's emscripten keeps its system libraries in a frozen cache: EM_CACHE must stay unset.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
unset EM_CACHE
emcmake cmake -S . -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel -DBRIMLO_WERROR="${WERROR:-OFF}" \
  -DBRIMLO_PNG_WRITER="$PWD/$build/host/resources/brimlo-png-writer" -DBRIMLO_SITE_DIR="$PWD/$build/site" \
  > "$build/wasm.log" 2>&1 || { cat "$build/wasm.log"; exit 1; }
cmake --build "$build/wasm" -j "$jobs"
echo "The page is in $build/site"
