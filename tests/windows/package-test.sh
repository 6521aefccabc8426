#!/bin/sh
# The Windows packages: the portable zip's contents, and the installer's silent install and uninstall in
# the Wine prefix (the programs in Program Files, the Start-menu entry, the entry under installed apps, and
# afterwards no file of ours left).
# Usage: package-test.sh ZIP MSI STAGE_DIR PRODUCT_CODE WINE_RUN WORK_DIR
set -u
zip=$1 msi=$2 stage=$3 product_code=$4 wine_run=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
failures=0 passed=0
check() {  # NAME COMMAND...: one expectation
  check_name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAILED: $check_name"; fi
}
same() { [ "$1" = "$2" ] || { printf 'got:  %s\nwant: %s\n' "$1" "$2"; return 1; }; }
contents="brimlo-rate-calculator.exe brimlo-rate.exe LICENSE.txt licenses/FLTK.txt licenses/GCC-runtime.txt \
licenses/GPL-3.txt licenses/MinGW-w64-runtime.txt README.txt"
sorted() { printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' '; }

# --- The zip: one folder with both programs, the README and every licence, exactly as staged --------
folder=$(basename "$zip" .zip)
listing=$(unzip -Z1 "$zip" | sed "s|^$folder/||")
# shellcheck disable=SC2086
check "zip: one folder holding the programs, the README and the licences" \
  same "$(sorted $listing)" "$(sorted $contents)"
unzip -q "$zip" -d "$work/unzipped"
for f in $contents; do
  check "zip: $f as staged" cmp -s "$work/unzipped/$folder/$f" "$stage/$f"
done
check "zip: the toolkit's licence with its static-linking exception" \
  grep -qi "static linking of applications" "$work/unzipped/$folder/licenses/FLTK.txt"
check "zip: the GCC runtime library exception" \
  grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$work/unzipped/$folder/licenses/GCC-runtime.txt"
check "zip: the MinGW-w64 runtime's licences" \
  grep -q "Files: mingw-w64-crt/" "$work/unzipped/$folder/licenses/MinGW-w64-runtime.txt"

# --- The installer ---------------------------------------------------------------------------------
drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/Brimlo Data Rate Calculator"
# A per-machine package's entry goes to the common Start menu on Windows; Wine's installer puts it into
# the user's. Either is the Start menu the user sees.
entry_name="Microsoft/Windows/Start Menu/Programs/Brimlo Data Rate Calculator.lnk"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
files_of_prefix() { (cd "$drive_c" && find . ! -type d | LC_ALL=C sort); }
files_of_prefix >"$work/before"

# What Wine's installer cannot show: an advertised shortcut would show no icon on Windows. This one
# is a plain link to the window's program, whose icon is its resource 101.
check "the Start-menu entry is a plain shortcut to the window's program" \
  same "$(msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F'\t' '$1 == "StartMenuEntry" { print $2, $4, $5, $6 }')" \
       "ProgramMenuFolder Window [#WindowProgram] "
check "the installer is for every user of the computer" \
  same "$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ALLUSERS" { print $2 }')" 1

timeout 120 "$wine_run" msiexec /i "$msi" /qn
check "msiexec /i /qn: status 0" [ $? -eq 0 ]
for f in $contents; do
  check "installed: $f" cmp -s "$installed/$f" "$stage/$f"
done
entries=$(for f in "$drive_c/ProgramData/$entry_name" "$drive_c"/users/*/AppData/Roaming/"$entry_name"; do
  [ -f "$f" ] && printf '%s\n' "$f"; done)
check "installed: one Start-menu entry" same "$(printf '%s\n' "$entries" | grep -c .)" 1
entry=$(printf '%s\n' "$entries" | head -n 1)
# A shell link names its target; with no icon of its own the entry shows the program's, resource 101.
check "the entry starts the window's program" \
  grep -qF 'C:\Program Files\Brimlo Data Rate Calculator\brimlo-rate-calculator.exe' "$entry"
timeout 60 "$wine_run" reg query "$uninstall_key" >"$work/uninstall-entry" 2>&1
check "an entry under installed apps" [ $? -eq 0 ]
check "  named after the product" grep -q 'DisplayName.*REG_SZ.*Brimlo Data Rate Calculator' "$work/uninstall-entry"
check "  from its maker" grep -q 'Publisher.*REG_SZ.*Brimlo' "$work/uninstall-entry"
check "  which uninstalls it" grep -qF "UninstallString    REG_EXPAND_SZ    MsiExec.exe /X$product_code" \
  "$work/uninstall-entry"
# The installed command line works where a user finds it.
out=$(timeout 60 "$wine_run" 'C:\Program Files\Brimlo Data Rate Calculator\brimlo-rate.exe' --preset "HDV 1080i")
check "the installed brimlo-rate answers" same "$out" "Video rate:    3.13 MBytes/sec
Audio rate:    192.00 KBytes/sec
Storage total: 11.94 GBytes"

timeout 120 "$wine_run" msiexec /x "$msi" /qn
check "msiexec /x /qn: status 0" [ $? -eq 0 ]
files_of_prefix >"$work/after"
check "uninstalled: no file of ours is left, nor any other new one" diff "$work/before" "$work/after"
check "uninstalled: no folder of ours is left" [ ! -e "$installed" ]
timeout 60 "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1
check "uninstalled: the entry under installed apps is gone" [ $? -ne 0 ]

echo "package-test: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
