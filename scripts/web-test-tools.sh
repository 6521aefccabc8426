#!/usr/bin/env bash
# Installs the web tests' npm packages (tests/web/package-lock.json) into a cache keyed by the lock
# file's hash, and links tests/web/node_modules to it. Install scripts never run and no browser is
# downloaded: the tests drive Debian's chromium and firefox-esr.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
lock_hash=$(sha256sum package-lock.json | cut -c1-16)
root=${BRIMLO_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimlo/web-tests}
cache=$root/$lock_hash
if [ ! -d "$cache/node_modules" ]; then
  # The lock file must not fetch anything but the registry's packages (it names no registry, so any
  # "resolved" address is somewhere else) nor run a package's install script (a browser download).
  if grep -qE '"(hasInstallScript|resolved)"' package-lock.json; then
    echo "tests/web/package-lock.json: a package comes from outside the registry or has an install script" >&2
    exit 1
  fi
  mkdir -p "$root"
  work=$(mktemp -d "$root/.new.XXXXXX")
  cp package.json package-lock.json .npmrc "$work/"
  (cd "$work" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  rm -rf "$cache"
  mv "$work" "$cache"
fi
if [ "$(readlink node_modules 2>/dev/null)" != "$cache/node_modules" ]; then
  rm -rf node_modules
  ln -s "$cache/node_modules" node_modules
fi
