#!/usr/bin/env bash
# Writes docs/screenshot.png, the README's picture of the window, from the program built in BUILD, on a
# private X server at the scale of 1.
# Usage: screenshot.sh [BUILD]   (default build; `make build` first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target ui_screenshot brimlo-png-writer
picture=$(mktemp --suffix=.ppm)
trap 'rm -f "$picture"' EXIT
env -u DISPLAY FLTK_BACKEND=x11 scripts/with-xvfb.sh "$build/tests/ui/ui_screenshot" "$picture"
"$build/resources/brimlo-png-writer" "$picture" docs/screenshot.png
echo "docs/screenshot.png: the window of $build"
