#!/usr/bin/env bash
# The calculation on every Debian release architecture: a toolkit-free cross build per target, its tests
# under qemu-user, and the differential run against the native (amd64) texts. One result line per target.
# Usage: cross-test.sh [TARGET...]   (default: every file in cmake/toolchains but the shared one)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${CROSS_BUILD:-$root/build-cross}
jobs=${JOBS:-$(nproc)}
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=(i386 arm64 armhf armel ppc64el s390x mips64el mipsel)
fi
for t in "${targets[@]}"; do
  [ -f "cmake/toolchains/$t.cmake" ] || { echo "no toolchain file cmake/toolchains/$t.cmake"; exit 2; }
done

# BRIMLO_CROSS_NO_SETUP=1 leaves the packages alone, for a machine whose cross
# compilers came another way (Debian's conflict with g++-multilib, for instance).
[ "${BRIMLO_CROSS_NO_SETUP:-0}" = 1 ] || scripts/setup.sh cross
mkdir -p "$out"
start=$(date +%s)

# What every build shares: optimised as Debian builds (-O2), warnings as errors with WERROR=ON, no toolkit,
# no benchmarks.
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBRIMLO_WERROR="${WERROR:-OFF}"
        -DBRIMLO_TOOLKIT=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF)

# The native texts that every target must reproduce byte for byte.
echo "== amd64: the reference texts"
cmake -S . -B "$out/amd64" "${common[@]}" > "$out/amd64.log"
cmake --build "$out/amd64" -j "$jobs" --target brimlo-differential >> "$out/amd64.log"
"$out/amd64/tests/cross/brimlo-differential" > "$out/amd64.lines" 2>> "$out/amd64.log"
echo "   $(wc -l < "$out/amd64.lines") lines"

# s390x under qemu reads the host's little-endian locale archive as garbage:
# it gets a big-endian copy of the one locale the tests use.
if [[ " ${targets[*]} " == *" s390x "* ]] && [ ! -d "$out/locale-be/de_DE.UTF-8" ]; then
  mkdir -p "$out/locale-be"
  localedef --big-endian --no-archive -i de_DE -f UTF-8 "$out/locale-be/de_DE.UTF-8" ||
    echo "localedef failed: the locale tests will fail on s390x"
fi

# One target: configure, build, run every test through the emulator (the
# differential run is one of them). Writes its summary line to $out/$t.result.
run_target() {
  local t=$1 dir=$out/$1 log=$out/$1.log began built status=ok tests cases differential
  began=$(date +%s)
  : > "$log"
  local env=()
  [ "$t" = s390x ] && env=(LOCPATH="$out/locale-be")
  if ! cmake -S "$root" -B "$dir" "${common[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$t.cmake" \
         -DBRIMLO_DIFFERENTIAL_REFERENCE="$out/amd64.lines" >> "$log" 2>&1; then
    echo "$t: FAILED to configure (see $log)" > "$out/$t.result"
    return
  fi
  if ! cmake --build "$dir" -j "$build_jobs" >> "$log" 2>&1; then
    echo "$t: FAILED to build (see $log)" > "$out/$t.result"
    return
  fi
  built=$(date +%s)
  env "${env[@]}" ctest --test-dir "$dir" -j "$build_jobs" --output-on-failure >> "$log" 2>&1 || status=FAILED
  tests=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
  cases=$(grep -Eo '\[  PASSED  \] [0-9]+ tests?' "$dir/Testing/Temporary/LastTest.log" | awk '{ s += $4 } END { print s + 0 }')
  differential=$(grep -Eo '[0-9]+ differences in [0-9]+ lines' "$dir/Testing/Temporary/LastTest.log" | tail -1)
  echo "$t: $status; ${tests:-no test summary} (${cases:-0} test cases passed);" \
       "differential: ${differential:-did not run}; build $((built - began)) s, tests $(( $(date +%s) - built )) s" \
    > "$out/$t.result"
}

# Targets side by side, each building and testing with a share of the cores.
parallel=$(( jobs < ${#targets[@]} ? jobs : ${#targets[@]} ))
build_jobs=$(( jobs / parallel ))
[ "$build_jobs" -ge 1 ] || build_jobs=1
echo "== ${#targets[@]} targets, $parallel at a time, -j $build_jobs each"
running=0
for t in "${targets[@]}"; do
  rm -f "$out/$t.result"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

passed=0 failed=0
for t in "${targets[@]}"; do
  line=$(cat "$out/$t.result" 2>/dev/null || echo "$t: FAILED (no result)")
  echo "$line"
  case $line in
    *FAILED*|*"did not run"*) failed=$((failed + 1)) ;;
    *"; differential: 0 differences"*) passed=$((passed + 1)) ;;
    *) failed=$((failed + 1)) ;;
  esac
done
echo "cross test took $(( $(date +%s) - start )) s"
echo "cross-test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
