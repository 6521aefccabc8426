#!/usr/bin/env bash
# The bash completion of brimlo-rate, sourced into a plain bash and called as bash would call it: the
# candidates for the word under the cursor, as typed so far (readline quotes them; see completion-pty-test.py).
# Usage: completion-test.sh COMPLETION_FILE PROGRAM [EMULATOR ARGS...]
set -uo pipefail
export LC_ALL=C  # a fixed order for the sorted candidates
completion=$1 program=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/completion-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The completion runs the command word as typed: a wrapper stands in for it, through the emulator if any.
printf '#!/bin/sh\nexec %s "$@"\n' "$(printf '%q ' "$@" "$program")" >"$work/brimlo-rate"
chmod +x "$work/brimlo-rate"
# shellcheck source=/dev/null
source "$completion"

failures=0
# Completes the words (the last one is the word under the cursor) and compares COMPREPLY, sorted.
expect() {
  local want=$1
  shift
  COMP_WORDS=("$work/brimlo-rate" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _brimlo_rate
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  if [ "$got" != "$want" ]; then
    echo "FAIL: [$*] completes to '$got', not '$want'" >&2
    failures=$((failures + 1))
  fi
}

expect '--stream-rate' --str
expect '--fit|--format|--frame-rate|--frame-size' --f
expect 'decimal' --units de
expect 'binary|bits' --units = bi
expect 'bits' --units = bit
expect 'csv' --format c
expect '1080i 10-bit|1080i 10-bit RGB|1080i 8-bit' --preset 1080i
expect 'PAL 10-bit|PAL 8-bit|PAL DV25|PAL DV50' --preset pal
expect '(Custom)' --preset '(c'
expect '(Custom)' --preset '\(c'
expect '23.98 fps|24 fps|25 fps|29.97 fps' --frame-rate 2
expect '8' --sample-size ' 8'
expect '1 day|1 hour|1 minute|1 month|1 second|1 week|1 year|15 minutes' --time 1
expect '1 hour' --time '1\ h'
# The word as the shell reads it: an open quote, quotes closed and reopened, escapes inside double quotes.
expect 'HDV 1080i' --preset '"HDV 10'
expect '2K (1080)|2K (1556)' --preset "'2K ("
expect '2K (1556)' --preset '2K" "\(15'
expect '' --preset '"HDV 7\20p'
expect 'HDV 1080i' --preset = '"HDV 1'
expect 'frame-rate|frame-size' --list fr
expect 'codecs|compression' --list co
expect '--codec|--codecs|--compression|--copies' --co
expect 'DNxHR 444|DNxHR HQ|DNxHR HQX|DNxHR LB|DNxHR SQ' --codec dnxhr
expect 'ProRes 422 HQ' --codec '"ProRes 422 H'
expect 'AVC-Intra 100' --codec=avc-intra\ 1
expect 'ARRIRAW|ARRIRAW 16:9 2.8K|ARRIRAW 4:3 2.8K|ARRIRAW Open Gate' --codec arri
expect 'XAVC S HD 100M (high frame rate)|XAVC S HD 50M|XAVC S HD 60M (high frame rate)' --codec '"XAVC S HD'
expect 'AVCHD FH|AVCHD FX' --codec "'AVCHD F"
expect 'Canon XF 50' --codec canon
expect '' --fit 6
expect '' --duration ''
# Nothing after the "--" that ends the options, but a "--" that is an option's value ends nothing.
expect '' -- --pre
expect '' -- ''
expect '' --units bits -- --preset HDV
expect '' --list -- --f
expect '--preset' --multiplier -- --pre
expect '--preset' --fit = -- --pre
expect '--help' --list '' --he
expect '' --table --codecs -- --pre
expect '--copies' --cop
expect '--format' --list time --f
expect '--format|--help|--version' --list codecs ''
expect '--format' --list=codecs --fo
expect 'csv|json|text' --list codecs --format ''
expect 'json' --list codecs --format=j
[ "$failures" -eq 0 ] && echo "completion: every case passed"
[ "$failures" -eq 0 ]
