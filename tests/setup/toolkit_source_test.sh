#!/usr/bin/env bash
# The toolkit's source as the configure step looks for it, with an empty cache: an archive that is
# not there, and one that is not the pinned release, each stop it with one message that says what
# was looked for and where to put it. Nothing is fetched: a named archive is the only place looked in.
# Usage: toolkit_source_test.sh CMAKE SOURCE_DIR WORK_DIR
set -u
cmake=$1 source=$2 work=$3
failures=0 passed=0
check() {  # NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAILED: $name"; fi
}
# CMake wraps its messages: the output's words joined by single spaces.
says() { tr -s ' \n' '  ' <"$work/out" | grep -qF -- "$1"; }
lacks() { ! says "$1"; }

configure() {  # ARCHIVE: configures a throw-away build with that archive named and no cache
  rm -rf "${work:?}/build" "${work:?}/cache"
  BRIMLO_TOOLKIT_CACHE=$work/cache BRIMLO_FLTK_SOURCE=$1 "$cmake" -S "$source" -B "$work/build" \
    -DBRIMLO_BUILD_TESTS=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF >"$work/out" 2>&1
}

mkdir -p "$work"
missing=$work/nowhere/fltk-1.4.5.tar.gz
configure "$missing"
status=$?
check "a missing archive stops the configure step" [ "$status" -ne 0 ]
check "it names the place it looked in" says "There is none at $missing."
check "it says where to put the archive" says "../shared/third_party/fltk-1.4.5.tar.gz"
check "it names the pinned commit and hash" says "a9b1113516ffd15fc7602a6d425a317df30f4720"
check "it says so once" [ "$(grep -c 'CMake Error' "$work/out")" -eq 1 ]
check "nothing was fetched" lacks "fetching"
check "no toolkit was built into the cache" [ -z "$(find "$work/cache" -name libfltk.a 2>/dev/null)" ]

wrong=$work/fltk-1.4.5.tar.gz
printf 'not the toolkit\n' | gzip -9n >"$wrong"
configure "$wrong"
status=$?
check "an archive of other bytes stops the configure step" [ "$status" -ne 0 ]
check "it names the archive and its hash" says "$wrong is not the FLTK 1.4.5 source archive this build expects: its SHA-256 is $(sha256sum "$wrong" | cut -d' ' -f1)"
check "it gives the expected hash" says "5613ac7880f2c53af25f800abf5b69141a3ab889431933a03733d223b74cad74"
check "the wrong archive is not kept in the cache" [ -z "$(find "$work/cache" -name '*.tar.gz' 2>/dev/null)" ]

[ "$failures" -eq 0 ] || { echo "--- last output:"; tail -n 30 "$work/out"; }
echo "toolkit-source: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
