#!/bin/sh
# The Windows programs as PE files, read with icoutils' wrestool and binutils' objdump: the window's group
# icon 101 and its four images, the version and manifest resources, the subsystems, the DLLs they import.
# Usage: pe-test.sh WINDOW_EXE CLI_EXE ICON_FILE MANIFEST_DIR OBJDUMP WORK_DIR
set -u
window=$1 cli=$2 icon=$3 manifests=$4 objdump=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
failures=0 passed=0
check() {  # NAME COMMAND...: one expectation
  local_name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAILED: $local_name"; fi
}
same() { [ "$1" = "$2" ] || { printf 'got:  %s\nwant: %s\n' "$1" "$2"; return 1; }; }

# --- The window's icon ---------------------------------------------------------------------------
listing=$(wrestool -l "$window")
check "group icon 101, language 1033, and nothing else of its type" \
  same "$(printf '%s\n' "$listing" | grep -- '--type=14 ' | cut -d' ' -f1-3)" "--type=14 --name=101 --language=1033"
check "four icon images 1 to 4, language 1033" \
  same "$(printf '%s\n' "$listing" | grep -- '--type=3 ' | cut -d' ' -f1-3 | tr '\n' ' ')" \
       "--type=3 --name=1 --language=1033 --type=3 --name=2 --language=1033 --type=3 --name=3 --language=1033 --type=3 --name=4 --language=1033 "
# wrestool writes the group as an icon file, padded with zero bytes at its end.
wrestool -x --type=14 --name=101 "$window" | head -c "$(wc -c <"$icon")" >"$work/group.ico"
check "the group is the icon file the build wrote from the artwork" cmp -s "$work/group.ico" "$icon"
check "its images: 16 x 16 at 32 bits, then 128, 16 and 32 at 24 bits" \
  same "$(icotool -l "$work/group.ico" | sed 's/ --palette-size=0//' | tr '\n' ' ')" \
       "--icon --index=1 --width=16 --height=16 --bit-depth=32 --icon --index=2 --width=128 --height=128 --bit-depth=24 --icon --index=3 --width=16 --height=16 --bit-depth=24 --icon --index=4 --width=32 --height=32 --bit-depth=24 "
# Each image an uncompressed DIB: a 40-byte BITMAPINFOHEADER, BI_RGB, the height counting the mask too.
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
for n in 1 2 3 4; do
  wrestool -x --raw --type=3 --name=$n "$window" >"$work/icon-$n.dib"
  size=$(wc -c <"$work/icon-$n.dib")
  width=$(u32 "$work/icon-$n.dib" 4) height=$(u32 "$work/icon-$n.dib" 8)
  bits=$(od -An -t u2 -j 14 -N 2 "$work/icon-$n.dib" | tr -d ' ')
  row=$(( (width * bits + 31) / 32 * 4 )) mask_row=$(( (width + 31) / 32 * 4 ))
  check "image $n: header, BI_RGB, colour rows and mask" \
    same "$(u32 "$work/icon-$n.dib" 0) $(u32 "$work/icon-$n.dib" 16) $height $size" \
         "40 0 $((2 * width)) $((40 + (row + mask_row) * width))"
done

# --- Both programs ---------------------------------------------------------------------------------
# Windows' own DLLs (GDI+ draws the toolkit's antialiased lines); msvcrt is the system's C runtime. No
# MinGW, GCC or toolkit DLL may appear.
system_dll() {
  case $1 in
    advapi32.dll|comctl32.dll|comdlg32.dll|gdi32.dll|gdiplus.dll|kernel32.dll|msvcrt.dll|ole32.dll|shell32.dll) ;;
    user32.dll|winspool.drv|ws2_32.dll) ;;
    *) echo "$1 is not a DLL of Windows itself"; return 1 ;;
  esac
}
for program in "$window" "$cli"; do
  name=$(basename "$program")
  headers=$("$objdump" -p "$program")
  case $name in
    brimlo-rate-calculator.exe) subsystem="(Windows GUI)" manifest=$manifests/brimlo-rate-calculator.manifest
                                description="Brimlo Data Rate Calculator" ;;
    *) subsystem="(Windows CUI)" manifest=$manifests/brimlo-rate.manifest
       description="Brimlo Data Rate Calculator, command line" ;;
  esac
  check "$name: subsystem $subsystem" \
    same "$(printf '%s\n' "$headers" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*//p')" "$subsystem"
  imports=$(printf '%s\n' "$headers" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
  check "$name: imports DLLs at all" [ -n "$imports" ]
  for dll in $imports; do
    check "$name: $dll is one of Windows' own" system_dll "$dll"
  done
  # No link time, and what Windows hardens with: ASLR (also above 4 GB) and no execution of data.
  check "$name: no time stamp" same "$(printf '%s\n' "$headers" | sed -n 's/^Time\/Date[[:space:]]*//p')" \
    "Thu Jan  1 00:00:00 1970"
  flags=$(printf '%s\n' "$headers" | sed -n 's/^DllCharacteristics[[:space:]]*//p')
  check "$name: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT" [ $(( 0x$flags & 0x160 )) -eq $((0x160)) ]

  resources=$(wrestool -l "$program")
  check "$name: one version resource and one manifest, language 1033" \
    same "$(printf '%s\n' "$resources" | grep -E -- '--type=(16|24) ' | cut -d' ' -f1-3 | tr '\n' ' ')" \
         "--type=16 --name=1 --language=1033 --type=24 --name=1 --language=1033 "
  wrestool -x --raw --type=24 --name=1 "$program" >"$work/$name.manifest"
  check "$name: the manifest is the build's" cmp -s "$work/$name.manifest" "$manifest"
  # The version block's strings are UTF-16; without the zero bytes they read as ASCII.
  wrestool -x --raw --type=16 --name=1 "$program" | tr -d '\000' >"$work/$name.version"
  for text in "CompanyNameBrimlo" "ProductNameBrimlo Data Rate Calculator" "FileDescription$description" \
              "ProductVersion@VERSION@" "OriginalFilename$name"; do
    text=$(printf '%s' "$text" | sed "s/@VERSION@/$BRIMLO_TEST_VERSION/")
    check "$name: version resource says $text" grep -qF "$text" "$work/$name.version"
  done
done
check "the window declares itself per-monitor DPI aware (v2)" \
  grep -q '<dpiAwareness [^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$work/brimlo-rate-calculator.exe.manifest"
check "the window declares per-monitor awareness to Windows before 10 1607" \
  grep -q '<dpiAware [^>]*>true/pm</dpiAware>' "$work/brimlo-rate-calculator.exe.manifest"
check "the command line reads its arguments as UTF-8" grep -q '<activeCodePage [^>]*>UTF-8</activeCodePage>' \
  "$work/brimlo-rate.exe.manifest"

echo "pe-test: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
