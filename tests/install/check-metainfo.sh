#!/bin/sh
# Validates AppStream metadata pedantically; fails on any finding except the ones named after the file.
# Usage: check-metainfo.sh FILE [TAG...]. Each TAG is an issue tag accepted on purpose.
file=$1
shift
out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || { echo "appstreamcli exited with status $status"; exit 1; }
# Findings look like "P: component-id:line: tag detail".
findings=$(printf '%s\n' "$out" | grep -E '^[EWIP]: ')
for tag in "$@"; do
  findings=$(printf '%s\n' "$findings" | grep -v -E "^[EWIP]: [^ ]+ $tag( |$)")
done
if [ -n "$findings" ]; then
  echo "Findings not accepted:"
  printf '%s\n' "$findings"
  exit 1
fi
