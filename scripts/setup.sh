#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the packaging need; does nothing when all are present.
set -euo pipefail

packages=(
  # build: the toolkit is built from its source, for X11
  cmake make g++ clang pkg-config zlib1g-dev libx11-dev libxext-dev libxft-dev libxfixes-dev libxrender-dev
  libfontconfig-dev
  # and its Wayland backend beside X11, which draws with Pango and Cairo
  libwayland-dev libxkbcommon-dev wayland-protocols libpango1.0-dev libcairo2-dev libxinerama-dev libxcursor-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev x11-utils locales-all libpng-dev
  # the Unicode character database, against which a test checks the characters messages escape
  unicode-data
  # the window's tests on Wayland: a headless compositor, screenshots, the clipboard, keys
  sway grim wl-clipboard wtype
  # the completion test: an interactive bash with Debian's completion on a pseudo-terminal
  bash-completion python3
  # hardening: sanitizer and fuzzer runtimes, memcheck
  libclang-rt-dev valgrind
  # install tree and package checks
  desktop-file-utils appstream lintian dpkg-dev file fakeroot xdotool git man-db
)

# `setup.sh run`: what `make run` needs, to build the window alone and open it.
if [ "${1:-}" = run ]; then
  packages=(cmake make g++ pkg-config zlib1g-dev libx11-dev libxext-dev libxft-dev libxfixes-dev libxrender-dev
            libfontconfig-dev libwayland-dev libxkbcommon-dev wayland-protocols libpango1.0-dev libcairo2-dev
            libxinerama-dev libxcursor-dev)
fi

# `setup.sh cross`: what `make cross-test` needs instead, the cross compilers
# of Debian's release architectures and the user-mode emulators.
if [ "${1:-}" = cross ]; then
  packages=(
    cmake make libgtest-dev locales locales-all qemu-user-static
    g++-i686-linux-gnu g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi
    g++-powerpc64le-linux-gnu g++-s390x-linux-gnu g++-mips64el-linux-gnuabi64 g++-mipsel-linux-gnu
  )
fi

# `setup.sh windows`: what `make windows` and `make windows-test` need: the MinGW-w64 cross compiler,
# Wine to run what it builds, wixl, msitools and faketime for the installer, icoutils to read the
# icons back out of the programs, and the native compiler, googletest and Xlib for the tests that
# watch from outside.
if [ "${1:-}" = windows ]; then
  packages=(
    cmake make g++ gcc git zip unzip zlib1g-dev libpng-dev libgtest-dev libx11-dev libxtst-dev xvfb xauth x11-utils
    g++-mingw-w64-x86-64-posix wine wine64 wixl msitools faketime icoutils
  )
fi

# `setup.sh web`: what `make web` and `make web-test` need: Debian's emscripten (its optimiser
# runs under Node.js with node-acorn), a host compiler and zlib for the icon writer, and the two
# browsers the page is tested in. npm comes with Debian's nodejs or with another Node.js build.
if [ "${1:-}" = web ]; then
  packages=(cmake make g++ zlib1g-dev emscripten node-acorn nodejs chromium firefox-esr fonts-dejavu-core)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Installing needs root: this user, or sudo when it is there and lets this user in. Otherwise
# nothing is changed and the user is told the one command to run as root.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -v; then
    sudo=(sudo)
  else
    reason="sudo is not installed"
    command -v sudo >/dev/null 2>&1 && reason="sudo did not let $(id -un 2>/dev/null || id -u) in"
    {
      echo "$0: these Debian packages are missing: ${missing[*]}"
      echo "Installing them needs root, and $reason. Run this as root, then try again:"
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'"
    } >&2
    exit 1
  fi
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another installer may hold the package lock: wait for it rather than fail.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
