#!/usr/bin/env bash
# Builds the .deb (or takes one), lints it, unpacks it into a temporary root and starts the unpacked programs.
# Usage: scripts/check-package.sh [BUILD_DIR]     configure a Release build there (default build-pkg), package it
#        scripts/check-package.sh --cpack BUILD_DIR package an already built tree into a temporary folder
#        scripts/check-package.sh --deb FILE        check a given .deb
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deb="" cpack_only=0
build="$root/build-pkg"
while [ $# -gt 0 ]; do
  case "$1" in
    --deb) deb=$(realpath "$2"); shift 2 ;;
    --cpack) cpack_only=1; build=$(realpath "$2"); shift 2 ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    *) build=$(realpath -m "$1"); shift ;;
  esac
done

pkg=brimlo-rate-calculator
app_id=com.brimlo.RateCalculator
title="Brimlo Data Rate Calculator"
failures=0 passes=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

start=$(date +%s)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ "$cpack_only" -eq 1 ]; then
  umask 022  # as scripts/build-package.sh
  cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
  deb=$(find "$work/cpack" -maxdepth 1 -name '*.deb')
elif [ -z "$deb" ]; then
  "$root/scripts/setup.sh"
  deb=$("$root/scripts/build-package.sh" "$build")
fi
echo "package: $deb"

# --- lintian: no error and no warning; info and pedantic tags are shown only ----------
echo "--- lintian"
# lintian warns on stderr when it runs as root, as CI does: only that line is dropped.
if lintian --display-info --display-experimental --pedantic --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  pass "lintian: no errors or warnings"
else
  fail "lintian reported errors or warnings"
fi

# --- control fields --------------------------------------------------------------------
echo "--- control"
dpkg-deb -f "$deb" Package Version Architecture Section Priority Maintainer Homepage Depends Description
[ "$(dpkg-deb -f "$deb" Package)" = "$pkg" ] || fail "Package is not $pkg"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps writes versioned dependencies on the libraries the program links. The toolkit is
# linked in: no package of it is needed.
if [[ ",$depends" =~ [,\ ]libfltk ]]; then
  fail "Depends names a toolkit package, which the static toolkit does not need: '$depends'"
else
  pass "Depends names no toolkit package"
fi
if [[ ",$depends" =~ [,\ ]libc6\ \(\>=\ [^\)]+\) ]]; then
  pass "Depends names libc6 with a minimum version"
else
  fail "Depends lacks a computed dependency on libc6: '$depends'"
fi
for lib in libx11-6 libwayland-client0 libxkbcommon0 libpangocairo-1.0-0; do
  if [[ ",$depends" =~ [,\ ]$lib(\ \([^\)]+\))?(,|$) ]]; then
    pass "Depends names $lib, which the toolkit's X11 or Wayland port links"
  else
    fail "Depends lacks a computed dependency on $lib: '$depends'"
  fi
done

# --- the data archive: owners and modes ------------------------------------------------
listing=$(dpkg-deb -c "$deb")
bad_owner=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$bad_owner" ] && pass "every entry is owned by root/root" || fail "entries not owned by root: $bad_owner"
bad_mode=$(awk '
  substr($1,1,1) == "d" && $1 != "drwxr-xr-x" { print; next }
  substr($1,1,1) == "-" && $6 ~ /^\.\/usr\/bin\// { if ($1 != "-rwxr-xr-x") print; next }
  substr($1,1,1) == "-" && $1 != "-rw-r--r--" { print }' <<<"$listing")
[ -z "$bad_mode" ] && pass "folders 0755, programs 0755, other files 0644" || fail "unexpected modes: $bad_mode"

# --- files in the unpacked root --------------------------------------------------------
echo "--- files"
dest="$work/root"
dpkg-deb -x "$deb" "$dest"
bin="$dest/usr/bin/$pkg"
cli_bin="$dest/usr/bin/brimlo-rate"
desktop="$dest/usr/share/applications/$app_id.desktop"
expect_file() {
  if [ -f "$1" ]; then pass "${1#"$dest"}"; else fail "missing ${1#"$dest"}"; fi
}
expect_file "$bin"
expect_file "$desktop"
expect_file "$dest/usr/share/metainfo/$app_id.metainfo.xml"
expect_file "$dest/usr/share/man/man1/$pkg.1.gz"
expect_file "$cli_bin"
expect_file "$dest/usr/share/man/man1/brimlo-rate.1.gz"
expect_file "$dest/usr/share/bash-completion/completions/brimlo-rate"
if [ -f "$dest/usr/share/bash-completion/completions/brimlo-rate" ]; then
  bash -n "$dest/usr/share/bash-completion/completions/brimlo-rate" && pass "the bash completion parses" ||
    fail "the bash completion does not parse"
fi
expect_file "$dest/usr/share/doc/$pkg/copyright"
expect_file "$dest/usr/share/doc/$pkg/changelog.gz"

icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null | head -n 1)
[ -n "$icon" ] || fail "the desktop entry names no Icon"
for size in 16 32 48 128 256 512; do
  png="$dest/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  if file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size,"; then
    pass "${png#"$dest"} is a $size x $size PNG"
  else
    fail "${png#"$dest"} is not a $size x $size PNG"
  fi
done
for page in "$pkg" brimlo-rate; do
  if [ -f "$dest/usr/share/man/man1/$page.1.gz" ]; then
    man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$dest/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
    [ -z "$man_warnings" ] && pass "the man page $page.1 renders without warnings" || fail "man page $page.1: $man_warnings"
  fi
done

# --- the programs: stripped, hardened, no RPATH, every library found --------------------
echo "--- programs"
check_program() {
  local bin=$1 name
  name=$(basename "$1")
  file -b "$bin" | grep -q ', stripped' && pass "$name: stripped" || fail "$name: not stripped: $(file -b "$bin")"
  local dynamic headers imports guardable plain checked missing_libs
  dynamic=$(readelf -d "$bin")
  headers=$(readelf -lW "$bin")
  grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "$name: carries an RPATH or RUNPATH" || pass "$name: no RPATH or RUNPATH"
  grep -q 'Elf file type is DYN' <<<"$headers" && pass "$name: position independent (PIE)" || fail "$name: not PIE"
  grep -q 'GNU_RELRO' <<<"$headers" && grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" \
    && pass "$name: full RELRO (relro and bind now)" || fail "$name: no full RELRO"
  imports=$(readelf --dyn-syms -W "$bin" | awk '$7 == "UND" && $8 != "" { sub(/@.*/, "", $8); print $8 }' | sort -u)
  grep -qx '__stack_chk_fail' <<<"$imports" && pass "$name: stack protector" || fail "$name: no stack protector"
  # The libc calls that _FORTIFY_SOURCE can guard, by lintian's own list: any plain one
  # needs a checked __*_chk one beside it. Using none of them is fine.
  guardable=$(grep -vx -e '' -e '#.*' /usr/share/lintian/data/binaries/hardened-functions | sort -u)
  plain=$(comm -12 <(echo "$imports") <(echo "$guardable") | paste -sd ' ')
  checked=$(sed -n 's/^__\(.*\)_chk$/\1/p' <<<"$imports" | sort -u | comm -12 - <(echo "$guardable") | paste -sd ' ')
  if [ -n "$checked" ]; then
    pass "$name: fortified libc calls: $checked"
  elif [ -z "$plain" ]; then
    pass "$name: no libc call that fortification guards (imports: $(grep -v '^_' <<<"$imports" | paste -sd ' '))"
  else
    fail "$name: libc calls without fortification: $plain"
  fi
  missing_libs=$(env -u LD_LIBRARY_PATH ldd "$bin" | grep 'not found' || true)
  [ -z "$missing_libs" ] && pass "$name: every library is found" || fail "$name: libraries not found: $missing_libs"
}
programs=()
for program in "$bin" "$cli_bin"; do
  [ -f "$program" ] && programs+=("$program") && check_program "$program"
done
if [ -f "$cli_bin" ]; then
  # The command line links the calculation core only: nothing of the toolkit or X.
  toolkit_libs=$(readelf -d "$cli_bin" | grep -E 'NEEDED.*(fltk|X11|Xft|Xext)' || true)
  [ -z "$toolkit_libs" ] && pass "brimlo-rate links no toolkit library" || fail "brimlo-rate links: $toolkit_libs"
fi
if [ ${#programs[@]} -gt 0 ]; then
  # Depends is exactly what dpkg-shlibdeps computes from the shipped programs, so nothing
  # was written by hand (it wants a debian/control to sit beside).
  mkdir -p "$work/shlibdeps/debian" && : >"$work/shlibdeps/debian/control"
  shlibdeps_args=()
  for program in "${programs[@]}"; do shlibdeps_args+=("-e" "$program"); done
  computed=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "${shlibdeps_args[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
  if [ -n "$computed" ] && [ "$computed" = "$depends" ]; then
    pass "Depends equals dpkg-shlibdeps' result for the programs"
  else
    fail "Depends '$depends' is not dpkg-shlibdeps' '$computed'"
  fi
fi

# --- the unpacked command line gives the window's initial texts --------------------------
echo "--- brimlo-rate"
if [ -x "$cli_bin" ]; then
  want=$'Video rate:    20.97 MBytes/sec\nAudio rate:    192.00 KBytes/sec\nStorage total: 76.20 GBytes'
  cli_status=0
  got=$(env -u LD_LIBRARY_PATH "$cli_bin" 2>"$work/cli.err") || cli_status=$?
  if [ "$cli_status" -eq 0 ] && [ "$got" = "$want" ] && [ ! -s "$work/cli.err" ]; then
    pass "the unpacked brimlo-rate prints the initial results and ends with status 0"
  else
    fail "the unpacked brimlo-rate printed '$got' (status $cli_status, stderr: $(cat "$work/cli.err"))"
  fi
fi

# --- the unpacked program starts, maps its window and ends with 0 on Escape -----------
# A private X server of its own (DISPLAY unset), so no other window can be taken for it.
echo "--- start"
if [ -x "$bin" ]; then
  cat >"$work/start.sh" <<'SH'
#!/usr/bin/env bash
set -uo pipefail
bin=$1 title=$2
env -u LD_LIBRARY_PATH "$bin" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
if [ -z "$window" ]; then
  echo "no window titled '$title' was mapped within 20 s" >&2
  kill -KILL "$pid" 2>/dev/null; wait "$pid"
  exit 2
fi
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 10 s after Escape" >&2
  kill -KILL "$pid"; wait "$pid"
  exit 3
fi
wait "$pid"
status=$?
echo "window $window mapped; exit status after Escape: $status"
exit "$status"
SH
  chmod +x "$work/start.sh"
  if env -u DISPLAY "$root/scripts/with-xvfb.sh" "$work/start.sh" "$bin" "$title"; then
    pass "the unpacked program starts and ends with status 0 on Escape"
  else
    fail "the unpacked program did not start and end cleanly"
  fi
fi

echo "--- $(( $(date +%s) - start )) s"
echo "package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
