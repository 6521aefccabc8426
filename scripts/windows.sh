#!/usr/bin/env bash
# The Windows programs, cross-compiled with MinGW-w64, and their tests under Wine.
# Usage: windows.sh build   the programs, the .zip and the .msi into build-windows/dist (make windows)
#        windows.sh test    that, then every Windows test on a private Xvfb in a throw-away Wine
#                           prefix (make windows-test)
# BRIMLO_WINDOWS_CACHE holds a fresh Wine prefix between runs (default
# /var/cache/brimlo-rate-calculator/windows, or ~/.cache/... when that is not writable); the toolkit's
# build is kept with the Linux one's (BRIMLO_TOOLKIT_CACHE, see cmake/toolkit.cmake). BRIMLO_FLTK_SOURCE
# names the toolkit's source archive when the build does not find it in shared/third_party beside this
# tree or a folder above it, or in the cache's copy of an earlier build's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}
out=${WINDOWS_BUILD:-$root/build-windows}
jobs=${JOBS:-$(nproc)}
host=$out/host mingw=$out/mingw dist=$out/dist

if [ -z "${BRIMLO_WINDOWS_CACHE:-}" ]; then
  BRIMLO_WINDOWS_CACHE=/var/cache/brimlo-rate-calculator/windows
  if ! { mkdir -p "$BRIMLO_WINDOWS_CACHE" && [ -w "$BRIMLO_WINDOWS_CACHE" ]; } 2>/dev/null; then
    BRIMLO_WINDOWS_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/brimlo-rate-calculator/windows
  fi
fi
export BRIMLO_WINDOWS_CACHE
mkdir -p "$BRIMLO_WINDOWS_CACHE"

# Wine in the prefix of this run only: no menu entries in the home folder, no offer to install
# Mono or Gecko, and none of Wine's own messages on the programs' standard error.
export WINEPREFIX=$out/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

# Inside the private X server: the prefix, Wine's helper processes, then the two test runs.
if [ "$mode" = run-tests ]; then
  began=$(date +%s)
  # The prefix is made once per Wine version and user, then unpacked fresh for every run.
  wine_version=$(dpkg-query -W -f='${Version}' wine64)
  prefix_tar=$BRIMLO_WINDOWS_CACHE/wine-prefix-${wine_version//[^A-Za-z0-9.+-]/_}-$(id -un).tar
  exec 9>"$BRIMLO_WINDOWS_CACHE/wine-prefix.lock"
  flock 9
  if [ ! -f "$prefix_tar" ]; then
    echo "== a new Wine prefix for $prefix_tar"
    fresh=$(mktemp -d "$BRIMLO_WINDOWS_CACHE/prefix.XXXXXX")
    WINEPREFIX=$fresh/prefix timeout 300 wineboot -i </dev/null >"$out/wineboot.log" 2>&1
    WINEPREFIX=$fresh/prefix timeout 120 wineserver -w
    # The user's folders are links into the home folder: in a throw-away prefix they are folders.
    find "$fresh/prefix/drive_c/users" -maxdepth 2 -type l -exec sh -c 'rm "$1" && mkdir "$1"' sh {} \;
    tar -C "$fresh/prefix" -cf "$prefix_tar.part" .
    mv "$prefix_tar.part" "$prefix_tar"
    rm -rf "$fresh"
    find "$BRIMLO_WINDOWS_CACHE" -maxdepth 1 -name 'wine-prefix-*.tar' ! -path "$prefix_tar" -delete
  fi
  flock -u 9
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  tar -C "$WINEPREFIX" -xf "$prefix_tar"
  # A server that stays, and one first call whose helper processes (services, explorer) keep
  # /dev/null as their output: a later program's output pipe then ends when the program does.
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
  timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1
  echo "== Wine prefix ready in $(elapsed "$began")"

  status=0
  began=$(date +%s)
  echo "== under Wine: the calculation tests and the differential run"
  ctest --test-dir "$mingw" -j "$jobs" --output-on-failure || status=1
  echo "== the command-line process tests, the window, the PE files and the packages"
  ctest --test-dir "$host" -R '^(cli|windows)\.' -j "$jobs" --output-on-failure || status=1
  # What ran, from the two logs: googletest's cases, the shell tests' checks, the differential run.
  logs=("$mingw/Testing/Temporary/LastTest.log" "$host/Testing/Temporary/LastTest.log")
  cases=$(cat "${logs[@]}" | grep -Eo '\[  PASSED  \] [0-9]+ tests?' | awk '{ s += $4 } END { print s + 0 }')
  checks=$(cat "${logs[@]}" | grep -Eo '^[a-z-]+: [0-9]+ passed' | awk '{ s += $2 } END { print s + 0 }')
  differential=$(grep -Eo '[0-9]+ differences in [0-9]+ lines' "${logs[0]}" | tail -1)
  echo "$cases test cases and $checks checks passed; differential run: ${differential:-did not run}"
  for picture in window-under-wine window-under-wine-192dpi; do
    if [ -f "$host/tests/windows/$picture.pam" ]; then
      "$host/resources/brimlo-png-writer" "$host/tests/windows/$picture.pam" "$out/$picture.png" &&
        echo "the window as Wine showed it: $out/$picture.png"
    fi
  done
  echo "== tests took $(elapsed "$began")"
  exit "$status"
fi

case $mode in
  build|test) ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
[ "${BRIMLO_WINDOWS_NO_SETUP:-0}" = 1 ] || scripts/setup.sh windows
start=$(date +%s)
mkdir -p "$out"

# Native: the icon writer the Windows build runs, and for the tests the reference texts of the
# differential run. Optimised as the cross test builds (-O2); no toolkit needed here.
echo "== native tools"
native=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBRIMLO_WERROR="${WERROR:-OFF}"
        -DBRIMLO_TOOLKIT=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF)
# The tests are pointed at the Windows programs once that build has said where they are (below).
programs=$mingw/windows-programs.cmake
[ -f "$programs" ] || programs=
cmake -S . -B "$host" "${native[@]}" -DBRIMLO_WINDOWS_PROGRAMS="$programs" >"$out/host.log"
cmake --build "$host" -j "$jobs" --target brimlo-ico-writer brimlo-png-writer brimlo-differential >>"$out/host.log"
windows=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/windows-x64.cmake" -DCMAKE_BUILD_TYPE=Release
         "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBRIMLO_WERROR="${WERROR:-OFF}" -DBRIMLO_BUILD_BENCHMARKS=OFF
         -DBRIMLO_HOST_ICO_WRITER="$host/resources/brimlo-ico-writer" -DBRIMLO_WINDOWS_DIST="$dist")
if [ "$mode" = test ]; then
  "$host/tests/cross/brimlo-differential" >"$out/amd64.lines" 2>>"$out/host.log"
  windows+=(-DBRIMLO_DIFFERENTIAL_REFERENCE="$out/amd64.lines")
fi

echo "== Windows programs and packages (the toolkit is built once per compiler into a cache)"
cmake -S . -B "$mingw" "${windows[@]}" >"$out/mingw.log" ||
  { tail -n 20 "$out/mingw.log" >&2; exit 1; }
if [ "$mode" = build ]; then
  cmake --build "$mingw" -j "$jobs" --target brimlo_windows_packages >>"$out/mingw.log" ||
    { tail -n 30 "$out/mingw.log" >&2; exit 1; }
  echo "built in $(elapsed "$start"):"
  ls -l "$dist"
  exit 0
fi
cmake --build "$mingw" -j "$jobs" >>"$out/mingw.log" || { tail -n 30 "$out/mingw.log" >&2; exit 1; }

# Native again: the tests that run those programs, pointed at them.
cmake -S . -B "$host" "${native[@]}" -DBRIMLO_WINDOWS_PROGRAMS="$mingw/windows-programs.cmake" >>"$out/host.log"
cmake --build "$host" -j "$jobs" --target cli_tests windows_window_tests >>"$out/host.log" ||
  { tail -n 30 "$out/host.log" >&2; exit 1; }
echo "built in $(elapsed "$start")"

# A private X server: the tests move the pointer, set the focus and use the clipboard.
status=0
env -u DISPLAY scripts/with-xvfb.sh "$0" run-tests || status=1
echo "windows test took $(elapsed "$start")"
exit "$status"
