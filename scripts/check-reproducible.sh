#!/usr/bin/env bash
# Builds the same commit twice in two different folders and compares the program, the static libraries and the .deb;
# with --windows the Windows programs, their .zip and their .msi instead.
# Usage: scripts/check-reproducible.sh [--worktree] [--keep] [--windows]
#   --worktree  copy the working tree (tracked and untracked, not ignored files) instead of cloning HEAD
#   --keep      leave the two build folders behind and print where they are
#   --windows   the MinGW-w64 build of scripts/windows.sh (the toolkit's cached build is shared)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mode=clone keep=0 windows=0
while [ $# -gt 0 ]; do
  case "$1" in
    --worktree) mode=worktree ;;
    --keep) keep=1 ;;
    --windows) windows=1 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

start=$(date +%s)
if [ "$windows" -eq 1 ]; then
  "$root/scripts/setup.sh" windows
  # The clones are elsewhere: they take the toolkit's source from where this tree finds it, when it
  # is there; otherwise the build looks for it itself (the cache keeps a copy).
  if [ -z "${BRIMLO_FLTK_SOURCE:-}" ] && [ -f "$(dirname "$root")/shared/third_party/fltk-1.4.5.tar.gz" ]; then
    export BRIMLO_FLTK_SOURCE=$(dirname "$root")/shared/third_party/fltk-1.4.5.tar.gz
  fi
else
  "$root/scripts/setup.sh"
fi

# One time for both builds: the caller's, or the commit's.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
commit=$(git -C "$root" rev-parse HEAD)

# Different folder names and depths, the build folder inside the sources in one and
# beside them in the other, and different umasks: none of it may reach the output.
a=$(mktemp -d "${TMPDIR:-/tmp}/repro-a.XXXXXX")
b=$(mktemp -d "${TMPDIR:-/tmp}/repro-b.XXXXXX")
if [ "$keep" -eq 0 ]; then trap 'rm -rf "$a" "$b"' EXIT; fi
src_a=$a/src build_a=$a/src/build
src_b=$b/deeper/checkout/brimlo build_b=$b/out
mkdir -p "$(dirname "$src_b")"

fetch() {
  if [ "$mode" = clone ]; then
    git clone -q --no-checkout "$root" "$1"
    git -C "$1" checkout -q --detach "$commit"
  else
    mkdir -p "$1"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard) |
      (cd "$root" && xargs -0 cp --parents -t "$1" 2>/dev/null || true)
  fi
}
echo "sources: $mode of $commit, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
fetch "$src_a"
fetch "$src_b"

# Each side: the Release package as `make package` makes it, then a RelWithDebInfo program,
# whose debug information would show any build path that got through.
build_side() {  # build_side SRC BUILD JOBS
  "$1/scripts/build-package.sh" "$2/release" >"$2.deb"
  cmake -S "$1" -B "$2/debuginfo" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLO_WERROR="${WERROR:-OFF}" \
    -DBUILD_TESTING=OFF -DBRIMLO_BUILD_TESTS=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF
  cmake --build "$2/debuginfo" -j "$3" --target brimlo-rate-calculator brimlo-rate
}
# The Windows side: scripts/windows.sh build, with its build folder where the Linux side has its own.
# Side B starts a little later, so that nothing dated by the clock can agree by chance.
build_windows_side() {  # build_windows_side SRC BUILD JOBS
  if [ "$2" = "$build_b" ]; then sleep 3; fi
  JOBS=$3 WINDOWS_BUILD=$2/windows BRIMLO_WINDOWS_NO_SETUP=1 "$1/scripts/windows.sh" build
}
if [ "$windows" -eq 1 ]; then
  build_side() { build_windows_side "$@"; }
fi
# Both sides at once, half the cores each.
half=$(( $(nproc) / 2 )); [ "$half" -ge 1 ] || half=1
( umask 022; JOBS=$half build_side "$src_a" "$build_a" "$half" >"$a/log" 2>&1 ) & pid_a=$!
( umask 002; JOBS=$half build_side "$src_b" "$build_b" "$half" >"$b/log" 2>&1 ) & pid_b=$!
status=0
wait "$pid_a" || { echo "build A failed:" >&2; tail -n 30 "$a/log" >&2; status=1; }
wait "$pid_b" || { echo "build B failed:" >&2; tail -n 30 "$b/log" >&2; status=1; }
[ "$status" -eq 0 ] || exit 1
echo "built in $(( $(date +%s) - start )) s: $build_a and $build_b"

failures=0 passes=0
same() {  # same LABEL FILE_A FILE_B
  if cmp -s "$2" "$3"; then
    echo "identical: $1"; passes=$((passes + 1))
  else
    echo "DIFFERENT: $1 ($2 vs $3)" >&2; failures=$((failures + 1))
  fi
}

if [ "$windows" -eq 1 ]; then
  (cd "$build_a/windows/dist" && find . -maxdepth 1 -type f | sort) >"$a/outputs"
  (cd "$build_b/windows/dist" && find . -maxdepth 1 -type f | sort) >"$b/outputs"
  same "list of Windows programs and packages" "$a/outputs" "$b/outputs"
  [ "$(wc -l <"$a/outputs")" -eq 4 ] || { echo "DIFFERENT: not two programs and two packages" >&2; failures=$((failures + 1)); }
  while read -r file; do
    same "Windows ${file#./} ($(sha256sum <"$build_a/windows/dist/$file" | cut -c1-16)...)" \
         "$build_a/windows/dist/$file" "$build_b/windows/dist/$file"
  done <"$a/outputs"
  if grep -aqF -e "$a" -e "$b" "$build_a"/windows/dist/* "$build_b"/windows/dist/*; then
    echo "DIFFERENT: a build folder's path is inside a Windows program or package" >&2; failures=$((failures + 1))
  else
    echo "identical: no build folder's path in the Windows programs and packages"; passes=$((passes + 1))
  fi
  echo "--- $(( $(date +%s) - start )) s"
  [ "$keep" -eq 1 ] && echo "kept: $a $b"
  echo "reproducible: $passes passed, $failures failed"
  [ "$failures" -eq 0 ]
  exit
fi

for config in release debuginfo; do
  for program in ui/brimlo-rate-calculator cli/brimlo-rate; do
    same "$config program $program" "$build_a/$config/$program" "$build_b/$config/$program"
  done
  (cd "$build_a/$config" && find . -name '*.a' ! -path './_CPack_Packages/*' | sort) >"$a/archives"
  (cd "$build_b/$config" && find . -name '*.a' ! -path './_CPack_Packages/*' | sort) >"$b/archives"
  same "$config list of static libraries" "$a/archives" "$b/archives"
  while read -r lib; do
    same "$config static library ${lib#./}" "$build_a/$config/$lib" "$build_b/$config/$lib"
  done <"$a/archives"
done
if grep -aqF -e "$a" -e "$b" "$build_a/debuginfo/ui/brimlo-rate-calculator" "$build_b/debuginfo/ui/brimlo-rate-calculator" \
     "$build_a/debuginfo/cli/brimlo-rate" "$build_b/debuginfo/cli/brimlo-rate"; then
  echo "DIFFERENT: a build folder's path is inside a debuginfo program" >&2; failures=$((failures + 1))
else
  echo "identical: no build folder's path in the debuginfo programs"; passes=$((passes + 1))
fi

deb_a=$(cat "$build_a.deb") deb_b=$(cat "$build_b.deb")
if cmp -s "$deb_a" "$deb_b"; then
  echo "identical: package $(basename "$deb_a") ($(sha256sum <"$deb_a" | cut -c1-16)...)"
  passes=$((passes + 1))
else
  # Say where the two packages part: the ar members, then each tar's listing and contents.
  echo "DIFFERENT: package $(basename "$deb_a")" >&2
  failures=$((failures + 1))
  for side in a b; do
    dir=${!side} deb=$deb_a
    [ "$side" = b ] && deb=$deb_b
    mkdir -p "$dir/cmp/data"
    (cd "$dir/cmp" && ar x "$deb" && ar tv "$deb" >ar-members)
    dpkg-deb --ctrl-tarfile "$deb" | tar -tv --full-time >"$dir/cmp/control-listing"
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$dir/cmp/data-listing"
    dpkg-deb -x "$deb" "$dir/cmp/data"
    (cd "$dir/cmp/data" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$dir/cmp/data-hashes"
  done
  for part in ar-members control-listing data-listing data-hashes; do
    diff -u "$a/cmp/$part" "$b/cmp/$part" >&2 || true
  done
fi

echo "--- $(( $(date +%s) - start )) s"
[ "$keep" -eq 1 ] && echo "kept: $a $b"
echo "reproducible: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
