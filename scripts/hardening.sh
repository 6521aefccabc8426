#!/usr/bin/env bash
# Hardening checks: the whole suite under AddressSanitizer and UBSan, libFuzzer on the calculation core,
# valgrind memcheck over the window tests, and the soak test with random real input.
#
#   scripts/hardening.sh [all | asan | fuzz | memcheck | soak]...   (default: all)
#
# Each check builds what it needs in its own folder (build-asan, build-fuzz, build-valgrind) and fails on
# any report. Environment: JOBS, BRIMLO_FUZZ_SECONDS (per fuzzer, default 25), BRIMLO_SOAK_SEED and the
# other BRIMLO_SOAK_* settings of tests/soak, BRIMLO_HARDENING_PARALLEL (0 or 1: run the checks side by
# side; default 1 from 8 cores on), WERROR (ON: warnings are errors in every build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# What the builds and checks need (clang and its sanitizer runtimes, valgrind, Xvfb, ...): installed when missing.
"$root/scripts/setup.sh"

jobs=${JOBS:-$(nproc)}
asan_dir=$root/build-asan
fuzz_dir=$root/build-fuzz
memcheck_dir=$root/build-valgrind
fuzz_seconds=${BRIMLO_FUZZ_SECONDS:-25}
if [ -z "${BRIMLO_HARDENING_PARALLEL:-}" ]; then
  BRIMLO_HARDENING_PARALLEL=0
  [ "$(nproc)" -ge 8 ] && BRIMLO_HARDENING_PARALLEL=1
fi

# Any sanitizer report ends the process with a failure. Leaks count too; only third-party libraries'
# allocations kept until exit are suppressed (see the file).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/hardening-lsan.supp:print_suppressions=0"

# valgrind: invalid reads and writes, uninitialised values and bad frees fail the run; leaks at exit are
# the toolkit's and not looked at. Debian's default suppressions are enough: no file of our own.
set_valgrind_command() {
  valgrind_command=(valgrind --tool=memcheck --error-exitcode=1 --leak-check=no --errors-for-leak-kinds=none
                    --num-callers=40)
}

# Every X client here gets a private Xvfb, even on a desktop: the soak moves the pointer and clicks.
private_x() { env -u DISPLAY "$root/scripts/with-xvfb.sh" "$@"; }

log() { printf '\n=== %s\n' "$*"; }

configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLO_WERROR="${WERROR:-OFF}" \
    -DBRIMLO_BUILD_BENCHMARKS=OFF "$@"
}

require_wiring() {
  if ! grep -q 'cmake/sanitizers.cmake' "$root/CMakeLists.txt" || ! grep -q 'fuzz' "$root/tests/CMakeLists.txt"; then
    echo "hardening: CMakeLists.txt must include cmake/sanitizers.cmake and tests/CMakeLists.txt add tests/fuzz and tests/soak" >&2
    exit 1
  fi
}

# --- builds -----------------------------------------------------------------------------------------

build_asan() {
  log "build: AddressSanitizer + UBSan ($asan_dir, ${BRIMLO_ASAN_CXX:-g++})"
  configure "$asan_dir" -DCMAKE_CXX_COMPILER="${BRIMLO_ASAN_CXX:-g++}" -DBRIMLO_SANITIZE=address,undefined
  cmake --build "$asan_dir" -j "$jobs"
}

fuzz_targets=(read_multiplier format_quantity result_texts reading)

build_fuzz() {
  log "build: libFuzzer targets ($fuzz_dir, clang++)"
  configure "$fuzz_dir" -DCMAKE_CXX_COMPILER=clang++ -DBRIMLO_FUZZ=ON \
    -DBRIMLO_SANITIZE=fuzzer-no-link,address,undefined
  cmake --build "$fuzz_dir" -j "$jobs" --target "${fuzz_targets[@]/#/fuzz_}"
}

build_memcheck() {
  log "build: plain build for memcheck ($memcheck_dir)"
  configure "$memcheck_dir" -DCMAKE_CXX_COMPILER=g++
  cmake --build "$memcheck_dir" -j "$jobs"
}

# --- checks -----------------------------------------------------------------------------------------

run_asan() {
  log "asan: the whole test suite, sanitized"
  private_x ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs"
}

run_fuzz() {
  log "fuzz: ${fuzz_targets[*]}, ${fuzz_seconds} s each, side by side"
  local seed=${BRIMLO_FUZZ_SEED:-1} name pids=() failed=0
  mkdir -p "$fuzz_dir/artifacts"
  for name in "${fuzz_targets[@]}"; do
    # A fresh working corpus from the committed seeds: every run starts from the same inputs.
    rm -rf "$fuzz_dir/corpus/$name"
    mkdir -p "$fuzz_dir/corpus/$name"
    cp "$root/tests/fuzz/corpus/$name/"* "$fuzz_dir/corpus/$name/"
    local dict=()
    [ -f "$root/tests/fuzz/$name.dict" ] && dict=(-dict="$root/tests/fuzz/$name.dict")
    "$fuzz_dir/tests/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2560 \
      -max_len=4096 -seed="$seed" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$fuzz_dir/artifacts/$name-" "$fuzz_dir/corpus/$name" >"$fuzz_dir/$name.log" 2>&1 &
    pids+=($!)
  done
  local i
  for i in "${!fuzz_targets[@]}"; do
    name=${fuzz_targets[$i]}
    if wait "${pids[$i]}"; then
      echo "fuzz_$name: $(grep -m1 '^Done' "$fuzz_dir/$name.log" || echo done)," \
        "$(grep -m1 'cov:' <(tac "$fuzz_dir/$name.log") | sed 's/.*\(cov: [0-9]*\).*/\1/')"
    else
      failed=1
      echo "fuzz_$name FAILED (log: $fuzz_dir/$name.log):"
      grep -v '^#' "$fuzz_dir/$name.log" | tail -n 60
      local artifact
      for artifact in "$fuzz_dir/artifacts/$name-"*; do
        [ -e "$artifact" ] && echo "reproduce: $fuzz_dir/tests/fuzz/fuzz_$name $artifact"
      done
    fi
  done
  return "$failed"
}

# One valgrind process per test case, as CTest runs them, each with its own X server so that they can
# run side by side.
memcheck_case() {
  local exe=$1 case=$2 log_file=$3 valgrind_command
  set_valgrind_command
  if private_x "${valgrind_command[@]}" --trace-children=yes \
       --trace-children-skip='*/sh,*/bash,*/dash,*/env,*/xdg-open,*/xdpyinfo,*/Xvfb' \
       "$exe" --gtest_filter="$case" >"$log_file" 2>&1; then
    rm -f "$log_file"
  else
    echo "memcheck FAILED: $(basename "$exe") $case (log: $log_file)"
    return 1
  fi
}

run_memcheck() {
  log "memcheck: the window tests under valgrind, and the program under random input"
  local logs=$memcheck_dir/memcheck-logs exe suite line cases=()
  rm -rf "$logs"
  mkdir -p "$logs"
  for exe in "$memcheck_dir"/tests/ui/*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    suite=
    while IFS= read -r line; do
      line=${line%%#*}
      line=${line%"${line##*[![:space:]]}"}
      if [[ $line != " "* ]]; then suite=$line; else cases+=("$exe ${suite}${line##* }"); fi
    done < <("$exe" --gtest_list_tests)
  done
  if [ ${#cases[@]} -eq 0 ]; then
    echo "memcheck: no window tests found in $memcheck_dir/tests/ui" >&2
    return 1
  fi
  echo "${#cases[@]} test cases"
  export -f memcheck_case private_x set_valgrind_command
  export root
  local failed=0 n=0 entry valgrind_command
  for entry in "${cases[@]}"; do
    n=$((n + 1))
    printf '%s\0%s\0%s\0' "${entry%% *}" "${entry#* }" "$logs/case-$n.log"
  done | xargs -0 -n 3 -P "$jobs" bash -c 'memcheck_case "$@"' _ || failed=1
  for entry in "$logs"/case-*.log; do
    [ -e "$entry" ] || continue
    echo "--- $entry"
    tail -n 80 "$entry"
  done

  # The program itself under memcheck, driven from outside.
  set_valgrind_command
  if ! BRIMLO_SOAK_ACTIONS=${BRIMLO_SOAK_MEMCHECK_ACTIONS:-150} BRIMLO_SOAK_SECONDS=90 \
       private_x "$memcheck_dir/tests/soak/brimlo_soak" --external "${valgrind_command[@]}" \
       "$memcheck_dir/ui/brimlo-rate-calculator"; then
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "memcheck: no error"
  return "$failed"
}

run_soak() {
  log "soak: random real input on the sanitized window, in process and from outside"
  local failed=0 trace
  private_x "$asan_dir/tests/soak/brimlo_soak" || failed=1
  # Junk arguments too: the program ignores them.
  private_x "$asan_dir/tests/soak/brimlo_soak" --external "$asan_dir/ui/brimlo-rate-calculator" \
    --junk-argument -scheme plastic -bg red || failed=1
  # Input sequences that once broke the program, sent again exactly: to the window built here (which
  # checks the results too) and to the program.
  for trace in "$root"/tests/soak/traces/*.trace; do
    [ -e "$trace" ] || continue
    echo "replay: ${trace#"$root"/}"
    private_x "$asan_dir/tests/soak/brimlo_soak" --replay "$trace" || failed=1
    private_x "$asan_dir/tests/soak/brimlo_soak" --replay "$trace" \
      --external "$asan_dir/ui/brimlo-rate-calculator" || failed=1
  done
  return "$failed"
}

# --- driver -----------------------------------------------------------------------------------------

checks=("$@")
[ ${#checks[@]} -eq 0 ] && checks=(all)
[ "${checks[*]}" = all ] && checks=(asan fuzz memcheck soak)
for check in "${checks[@]}"; do
  case $check in
    asan | fuzz | memcheck | soak) ;;
    *) echo "usage: $0 [all | asan | fuzz | memcheck | soak]..." >&2; exit 2 ;;
  esac
done
require_wiring

start=$SECONDS
declare -A built=()
for check in "${checks[@]}"; do
  case $check in
    asan | soak) [ -n "${built[asan]:-}" ] || { build_asan; built[asan]=1; } ;;
    fuzz) build_fuzz ;;
    memcheck) build_memcheck ;;
  esac
done
echo "builds: $((SECONDS - start)) s"

failed=()
if [ "$BRIMLO_HARDENING_PARALLEL" = 1 ] && [ ${#checks[@]} -gt 1 ]; then
  # Side by side, each into its own log, shown whole once it is done.
  mkdir -p "$root/build-hardening-logs"
  declare -A pid_of=()
  for check in "${checks[@]}"; do
    ( check_start=$SECONDS; status=0; "run_$check" || status=$?; echo "[$check: $((SECONDS - check_start)) s]"
      exit "$status" ) \
      >"$root/build-hardening-logs/$check.log" 2>&1 &
    pid_of[$check]=$!
  done
  for check in "${checks[@]}"; do
    status=0
    wait "${pid_of[$check]}" || status=$?
    cat "$root/build-hardening-logs/$check.log"
    [ "$status" -eq 0 ] || failed+=("$check")
  done
else
  for check in "${checks[@]}"; do
    check_start=$SECONDS
    status=0
    "run_$check" || status=$?
    echo "[$check: $((SECONDS - check_start)) s]"
    [ "$status" -eq 0 ] || failed+=("$check")
  done
fi

echo
echo "hardening: $((SECONDS - start)) s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "hardening FAILED: ${failed[*]}"
  exit 1
fi
echo "hardening passed: ${checks[*]}"
