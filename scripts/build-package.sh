#!/usr/bin/env bash
# Builds the Release program and its .deb with CPack in a build folder (default build-pkg); prints the .deb's path.
# Usage: scripts/build-package.sh [BUILD_DIR] [extra cmake -D options...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-pkg}
[ $# -gt 0 ] && shift
jobs=${JOBS:-$(nproc)}

# Two builds of one commit must record the same time: the commit's own, unless the caller chose one.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)
fi
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi

# CPack gives the .deb's members the modes its temporary files got, so the umask would reach
# the package: use Debian's own (dpkg-buildpackage sets the same).
umask 022

# Only the program and its files: the package needs no tests or benchmarks.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIMLO_WERROR="${WERROR:-OFF}" \
  -DBUILD_TESTING=OFF -DBRIMLO_BUILD_TESTS=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF "$@" >&2
cmake --build "$build" -j "$jobs" --target package >&2

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$build/brimlo-rate-calculator_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "build-package: no $deb" >&2; exit 1; }
echo "$deb"
