#!/bin/sh
# Stages the two Windows programs with the README and the licence texts, then packs that folder as a
# portable .zip and as an .msi. Every time stamp is SOURCE_DATE_EPOCH and every GUID is derived, so the
# same inputs give the same bytes.
# Usage: make-packages.sh WORK_DIR OUT_DIR NAME VERSION WINDOW_EXE CLI_EXE ICON README LICENSE FLTK_LICENSE
#        WXS HOME_URL PRODUCT_CODE COMPONENT_GUIDS   (COMPONENT_GUIDS: window,cli,documents,licences)
set -eu
work=$1 out=$2 name=$3 version=$4 window=$5 cli=$6 icon=$7 readme=$8 licence=$9
shift 9
fltk_licence=$1 wxs=$2 home_url=$3 product_code=$4 guids=$5
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set}"

# What every program linked in carries: the toolkit (LGPL with its static-linking exception), the
# MinGW-w64 runtime and winpthreads, and GCC's libstdc++ and libgcc (GPL 3 with the runtime exception).
mingw_licence=/usr/share/doc/mingw-w64-x86-64-dev/copyright
gcc_licence=/usr/share/doc/gcc-mingw-w64-base/copyright
gpl3=/usr/share/common-licenses/GPL-3
for f in "$mingw_licence" "$gcc_licence" "$gpl3" "$fltk_licence"; do
  [ -f "$f" ] || { echo "make-packages.sh: no licence text $f" >&2; exit 1; }
done

folder=$name-$version-windows-x64
stage=$work/stage/$folder
rm -rf "$work/stage"
mkdir -p "$stage/licenses"
install -m 0755 "$window" "$stage/brimlo-rate-calculator.exe"
install -m 0755 "$cli" "$stage/brimlo-rate.exe"
install -m 0644 "$readme" "$stage/README.txt"
install -m 0644 "$licence" "$stage/LICENSE.txt"
install -m 0644 "$fltk_licence" "$stage/licenses/FLTK.txt"
install -m 0644 "$mingw_licence" "$stage/licenses/MinGW-w64-runtime.txt"
install -m 0644 "$gcc_licence" "$stage/licenses/GCC-runtime.txt"
install -m 0644 "$gpl3" "$stage/licenses/GPL-3.txt"
chmod 0755 "$stage" "$stage/licenses"
install -m 0644 "$icon" "$work/stage/brimlo.ico"
find "$work/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The zip: names in a fixed order, no directory entries, no Unix owners or extra times; zip keeps
# local time, so the time zone is fixed too.
zip=$out/$folder.zip
rm -f "$zip"
(cd "$work/stage" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$zip" -@)

# The installer's package code names this very content: a GUID made from the staged files' hashes.
hash=$( (cd "$stage" && find . -type f | LC_ALL=C sort | xargs sha256sum; echo "$product_code") | sha256sum)
package_code=$(echo "$hash" | sed -E 's/^(.{8})(.{4}).(.{3}).(.{3})(.{12}).*/\1-\2-5\3-8\4-\5/')
IFS=, read -r window_guid cli_guid documents_guid licences_guid <<EOF_GUIDS
$guids
EOF_GUIDS
msi=$out/$folder.msi
rm -f "$msi"
# wixl takes the files by paths relative to where it runs. It dates the package by the clock, which
# faketime stops at SOURCE_DATE_EPOCH, and gives it a random package code, which msibuild replaces.
# It writes every shortcut advertised, which shows no icon without one of its own: msibuild points the
# Start-menu entry at the program itself, whose icon it then shows.
epoch_utc=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
(cd "$work/stage" && TZ=UTC faketime -f "$epoch_utc" wixl -a x64 -o "$msi" \
  -D Version="$version" -D ProductCode="$product_code" \
  -D WindowGuid="$window_guid" -D CommandLineGuid="$cli_guid" -D DocumentsGuid="$documents_guid" \
  -D LicencesGuid="$licences_guid" -D Stage="$folder" -D IconFile=brimlo.ico -D HomeUrl="$home_url" \
  "$wxs")
TZ=UTC faketime -f "$epoch_utc" msibuild "$msi" \
  -q "UPDATE \`Shortcut\` SET \`Target\` = '[#WindowProgram]' WHERE \`Shortcut\` = 'StartMenuEntry'" \
  -s "Brimlo Data Rate Calculator $version" Brimlo "x64;1033" "{$package_code}"
