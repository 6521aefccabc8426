#!/usr/bin/env bash
# Runs a command against an X server at the scale of 1: the one in DISPLAY, or a private Xvfb started for
# the command when there is none or when its desktop scales windows (an Xft.dpi of 106 or more, which the
# toolkit takes as a larger scale). The toolkit's own scale variable is left out.
set -euo pipefail
unset FLTK_SCALING_FACTOR

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  dpi=$(xprop -root RESOURCE_MANAGER 2>/dev/null | grep -o 'Xft.dpi:[^0-9]*[0-9]*' | grep -o '[0-9]*$' || true)
  if [ -z "$dpi" ] || [ "$dpi" -lt 106 ]; then
    exec "$@"
  fi
fi

# -displayfd lets the server pick a free display number and tell us which. The screen holds the window
# at three times its size.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 2400x1900x24 -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 20 display_number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"
"$@"
