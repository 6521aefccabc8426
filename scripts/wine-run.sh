#!/bin/sh
# Runs a Windows program under Wine in the prefix that scripts/windows.sh set up: the Windows build's test emulator.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
if [ -z "${WINEPREFIX:-}" ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-run.sh: no Wine prefix set up (WINEPREFIX is ${WINEPREFIX:-not set}); run the Windows tests" \
       "with make windows-test" >&2
  exit 1
fi
# Wine's own messages would mix with the program's standard error.
export WINEDEBUG=-all
exec wine "$@"
