#!/usr/bin/env bash
# A newcomer's first minutes: the README's commands, copied from it in order, in new minimal Debian 12
# and Debian 13 roots, one after the other (scripts/check-fresh-debian.sh [SUITE...], default bookworm
# trixie).
#
# Builds the root with `debootstrap --variant=minbase` (the archive from this machine's apt
# sources where they serve the suite, else debootstrap's default), runs the README's first line
# there as root, copies the checkout in as a clone with the toolkit's source archive beside it as
# ../shared/third_party (where a developer's clone finds it), and then checks:
#   - a plain user without sudo: `make run` and `make test` stop with the message that names the
#     missing packages and the command to run as root, and nothing gets installed;
#   - root: `make run` without a display installs only what the window needs (the packages the
#     plain user's `make run` named), builds the window alone, says that there is no display and
#     fails; `make test` installs the rest and passes; `make run` on an X server of its own opens
#     the window, Escape closes it, exit 0.
# WERROR from the environment reaches the builds there (CI sets it: warnings are errors on both
# releases' compilers). Skips, saying why, where this machine cannot make a chroot. Prints its time.
#
# The bare root file system is cached (a tarball under $BRIMLO_FRESH_CACHE, renewed weekly), and
# so are the .debs apt downloads, bound in as the root's /var/cache/apt/archives. The packages
# themselves are installed anew every run: that is what the check is about.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
me=check-fresh-debian

# Each suite in a run of its own.
if [ -z "${BRIMLO_FRESH_SUITE:-}" ]; then
  status=0
  suites=("$@")
  [ ${#suites[@]} -gt 0 ] || suites=(bookworm trixie)
  for suite in "${suites[@]}"; do
    BRIMLO_FRESH_SUITE=$suite "$0" || status=1
  done
  exit "$status"
fi
suite=$BRIMLO_FRESH_SUITE
me="check-fresh-debian ($suite)"
cache=${BRIMLO_FRESH_CACHE:-/var/cache/brimlo-rate-calculator/fresh-debian}
start=$(date +%s)
title="Brimlo Data Rate Calculator"

elapsed() { local s=$(($(date +%s) - start)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }
say() { echo "$me: [$(elapsed)] $*"; }
skip() { echo "$me: skipped: $*"; exit 0; }
fail() { echo "$me: FAILED after $(elapsed): $*" >&2; exit 1; }
show_log() { echo "--- last lines of $1:"; tail -n "${2:-40}" "$1"; echo "---"; }

# --- Can this machine make a chroot? ---------------------------------------------------------

[ "$(id -u)" -eq 0 ] || skip "building a chroot needs root"
command -v chroot >/dev/null 2>&1 || skip "there is no chroot command"
probe=$(mktemp -d)
if ! mount -t proc proc "$probe" 2>/dev/null; then
  rmdir "$probe"
  skip "this machine cannot mount /proc, which a chroot needs"
fi
umount "$probe"
rmdir "$probe"
chroot / true 2>/dev/null || skip "this machine does not allow chroot"

tools=()
command -v debootstrap >/dev/null 2>&1 || tools+=(debootstrap)
[ -f /usr/share/keyrings/debian-archive-keyring.gpg ] || tools+=(debian-archive-keyring)
if [ ${#tools[@]} -gt 0 ]; then
  command -v apt-get >/dev/null 2>&1 || skip "${tools[*]} missing, and no apt-get to install them"
  echo "$me: installing ${tools[*]}"
  { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${tools[@]}"; } \
    >/dev/null 2>&1 || skip "${tools[*]} could not be installed with apt-get"
fi

# --- What the README says ---------------------------------------------------------------------

# The section "## Two commands": its first inline command that installs with apt-get (for root,
# before anything else), and its shell block of everyday commands. Both are checked against the
# forms expected, as they will run as root.
section=$(awk '/^## /{on = ($0 == "## Two commands")} on' "$source_dir/README.md")
first_line=$(printf '%s\n' "$section" | grep -o '`apt-get [^`]*`' | head -n 1 | tr -d '`') || true
[[ "$first_line" =~ ^apt-get\ update\ \&\&\ apt-get\ install(\ [a-z0-9][a-z0-9.+-]*)+$ ]] ||
  fail "README.md: no 'apt-get update && apt-get install PACKAGES' line in '## Two commands' (found '$first_line')"
mapfile -t everyday < <(printf '%s\n' "$section" | awk '/^```/{n++; next} n == 1' | sed 's/#.*//; s/[[:space:]]*$//' | grep .)
[ "${everyday[*]:-}" = "make run make test" ] ||
  fail "README.md: the block in '## Two commands' should be 'make run' and 'make test', it is: ${everyday[*]:-nothing}"
make_run=${everyday[0]} make_test=${everyday[1]}

# --- The archive: this machine's own, else debootstrap's default -------------------------------

source "$source_dir/scripts/debian-root.sh"

# --- Work folder, mounts and their removal -----------------------------------------------------

mkdir -p "$cache/$suite-archives/partial"
exec 9>"$cache/lock"
flock 9 || fail "cannot lock $cache/lock"
work=$(mktemp -d /var/tmp/brimlo-fresh-debian.XXXXXX)
root=$work/root
mounts=()

cleanup() {
  local status=$? p i
  # Whatever still runs inside the root was started by this check.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  # And any that debootstrap left after a failure, the deepest first.
  for p in $(awk -v w="$work/" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r); do
    umount -l "$p" 2>/dev/null || true
  done
  # Never remove through a mount that is still there: /dev and the cache are bound in.
  if grep -qF " $work/" /proc/mounts; then
    echo "$me: left $work in place: something is still mounted under it" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bind() {  # HOST_PATH PATH_IN_ROOT
  mkdir -p "$root$2"
  mount --bind "$1" "$root$2"
  mounts+=("$root$2")
}

# --- The bare root: from the cache, or debootstrap ----------------------------------------------

mkdir -p "$root"
say "a minimal $suite root (from the cache, or built by debootstrap)"
debian_minbase "$suite" "$cache" || fail "debootstrap did not finish"
mirror=$minbase_mirror how=$minbase_how
tar -C "$root" --numeric-owner -xf "$minbase_tarball"
# Marks a newcomer's machine: the tests make no Debian roots of their own in it.
touch "$root/etc/brimlo-fresh-debian"

# This machine's name service and, where they serve this suite, its apt sources (so apt reaches the
# archive this machine uses) with the keyrings they name; any proxy setting. Links are removed first:
# one pointing outside the root would be followed to this machine's own file. For another suite the
# root keeps the source debootstrap wrote.
copy_in() {  # HOST_FILE
  rm -f "$root$1"
  mkdir -p "$(dirname "$root$1")"
  cp -L "$1" "$root$1"
}
for f in /etc/resolv.conf /etc/hosts; do [ -e "$f" ] && copy_in "$f"; done
sources=()
[ -n "$mirror" ] && for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^[[:space:]]*(deb|Types:)' "$f" && sources+=("$f")
done
if [ ${#sources[@]} -gt 0 ]; then
  rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
  for f in "${sources[@]}"; do copy_in "$f"; done
  for keyring in $(sed -n 's/.*[Ss]igned-[Bb]y[:=][[:space:]]*\([^] [:space:]]*\).*/\1/p' "${sources[@]}" | sort -u); do
    [ -f "$keyring" ] && [ ! -f "$root$keyring" ] && copy_in "$keyring"
  done
fi
for f in /etc/apt/apt.conf.d/*; do
  [ -f "$f" ] && grep -qi 'proxy' "$f" && copy_in "$f"
done

mkdir -p "$root/proc" "$root/sys"
mount -t proc proc "$root/proc" || fail "cannot mount /proc in the new root"
mounts+=("$root/proc")
bind /sys /sys
bind /dev /dev
bind /dev/pts /dev/pts
if [ -d /dev/shm ]; then bind /dev/shm /dev/shm; fi
bind "$cache/$suite-archives" /var/cache/apt/archives

in_root() {  # USER COMMAND: runs COMMAND with bash in the root, in a clean login-like environment
  local user=$1 home=/root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  [ "$user" = root ] || { home=/home/$user; path=/usr/local/bin:/usr/bin:/bin; }
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH="$path" TERM=dumb ${WERROR:+WERROR="$WERROR"} /bin/bash -c "$2"
}
installed() { in_root root "dpkg-query -W -f='\${Package} \${Version} \${Status}\n'" </dev/null; }

# --- The README's first line, as root ----------------------------------------------------------

say "as root: $first_line"
# What a user answers to apt's question; the pipe's end when apt stops reading is no failure.
{ yes || true; } | in_root root "$first_line" >"$work/first-line.log" 2>&1 ||
  { show_log "$work/first-line.log"; fail "the README's first line failed"; }
in_root root "command -v make && command -v git" </dev/null >/dev/null ||
  fail "make or git is missing after the README's first line"
in_root root "! command -v sudo" </dev/null >/dev/null || fail "the new root has sudo; the check needs a system without it"

present() { local f; while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done; }
absent() { local f; while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] || printf '%s\0' "$f"; done; }

# The clone a newcomer makes: this checkout's last commit, with what the working tree has on top.
place_checkout() {  # PATH_IN_ROOT OWNER
  local dest=$root$1
  if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q --no-local --no-checkout "$source_dir" "$dest"
    git -C "$dest" checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)" 2>/dev/null || git -C "$dest" checkout -q
    # The working tree on top: its files as they are now, and none that it lacks.
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | present) |
      tar -C "$source_dir" --null -T - -cf - | tar -C "$dest" -xf -
    (cd "$dest" && git ls-files -z) | (cd "$source_dir" && absent) | (cd "$dest" && xargs -0 -r rm -f --)
  else
    mkdir -p "$dest"
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$dest" -xf -
  fi
  in_root root "chown -R $2:$2 $1" </dev/null
}

# The toolkit's source archive, where this checkout finds it, as ../shared/third_party beside a clone.
toolkit_archive=${BRIMLO_FLTK_SOURCE:-}
if [ -z "$toolkit_archive" ]; then
  dir=$source_dir
  while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    [ -f "$dir/shared/third_party/fltk-1.4.5.tar.gz" ] && { toolkit_archive=$dir/shared/third_party/fltk-1.4.5.tar.gz; break; }
  done
fi
[ -f "$toolkit_archive" ] || fail "no fltk-1.4.5.tar.gz in shared/third_party beside this tree or a folder above it, nor in BRIMLO_FLTK_SOURCE"
place_archive() {  # HOME_IN_ROOT OWNER
  mkdir -p "$root$1/shared/third_party"
  cp "$toolkit_archive" "$root$1/shared/third_party/fltk-1.4.5.tar.gz"
  in_root root "chown -R $2:$2 $1/shared" </dev/null
}

# --- A plain user without sudo ------------------------------------------------------------------

in_root root "useradd --create-home --shell /bin/bash newcomer" </dev/null
place_checkout /home/newcomer/brimlo newcomer
place_checkout /root/brimlo root
place_archive /home/newcomer newcomer
place_archive /root root
before=$(installed)
told_run="" told_test=""
for command in "$make_run" "$make_test"; do
  say "as a plain user without sudo: $command"
  log=$work/user-${command// /-}.log
  if in_root newcomer "cd ~/brimlo && $command" </dev/null >"$log" 2>&1; then
    show_log "$log"; fail "'$command' as a plain user succeeded; it should stop and say what to install"
  fi
  line=$(grep -m 1 '^scripts/setup.sh: these Debian packages are missing: ' "$log") ||
    { show_log "$log"; fail "'$command' as a plain user did not name the missing packages"; }
  list=${line#*missing: }
  grep -qxF "  su -c 'apt-get update && apt-get install --no-install-recommends $list'" "$log" ||
    { show_log "$log"; fail "'$command' as a plain user did not give the command to run as root"; }
  ! grep -q 'command not found' "$log" || { show_log "$log"; fail "'$command' as a plain user ran a missing command"; }
  if [ "$command" = "$make_run" ]; then told_run=$list; else told_test=$list; fi
done
# What the window needs is part of what the tests need; the rest comes with `make test`.
for p in $told_run; do
  [[ " $told_test " == *" $p "* ]] || fail "'$make_run' names $p, which '$make_test' does not"
done
told_rest=$(for p in $told_test; do [[ " $told_run " == *" $p "* ]] || printf '%s ' "$p"; done)
told_rest=${told_rest% }
for p in $told_test; do
  in_root root "dpkg-query -W -f='\${Status}' $p 2>/dev/null | grep -q 'install ok installed'" </dev/null &&
    fail "the message names $p, which is installed"
done
[ "$(installed)" = "$before" ] || fail "packages changed although the plain user could not install"
say "nothing was installed, and the plain user was told:"
grep -A 2 '^scripts/setup.sh: these Debian packages are missing: ' "$work/user-${make_run// /-}.log" | sed 's/^/    /'
say "and for $make_test: $told_test"


# --- Root: the window alone, without a display ---------------------------------------------------

say "as root with no display: $make_run"
if in_root root "cd ~/brimlo && unset DISPLAY && $make_run" </dev/null >"$work/root-nodisplay.log" 2>&1; then
  fail "'$make_run' with no display succeeded"
fi
grep -qF "brimlo-rate-calculator: no display to open: WAYLAND_DISPLAY is not set, and DISPLAY is not set" \
  "$work/root-nodisplay.log" ||
  { show_log "$work/root-nodisplay.log"; fail "'$make_run' with no display did not say so"; }
grep -qxF "Installing missing packages: $told_run" "$work/root-nodisplay.log" ||
  { show_log "$work/root-nodisplay.log"; fail "root's '$make_run' installed other packages than the plain user was told"; }
in_root root "test -x ~/brimlo/build/ui/brimlo-rate-calculator && ! test -e ~/brimlo/build/tests/ui/ui_window_tests &&
  ! test -e ~/brimlo/build/cli/brimlo-rate" </dev/null ||
  fail "'$make_run' built more than the window"
say "it installed only: $told_run; built the window alone and said there is no display"


# --- Root: the tests, then the window -----------------------------------------------------------

say "as root: $make_test"
if ! in_root root "cd ~/brimlo && $make_test" </dev/null >"$work/root-test.log" 2>&1; then
  show_log "$work/root-test.log" 60; fail "'$make_test' as root failed"
fi
# The rest of what the plain user was told, less any that came along with the window's packages.
installed_now=$(sed -n 's/^Installing missing packages: //p' "$work/root-test.log" | head -n 1)
for p in $installed_now; do
  [[ " $told_rest " == *" $p "* ]] || fail "root's '$make_test' installed $p, which the plain user was not told of"
done
for p in $told_test; do
  in_root root "dpkg-query -W -f='\${Status}' $p 2>/dev/null | grep -q 'install ok installed'" </dev/null ||
    fail "$p, which the plain user was told of, is not installed after '$make_test'"
done
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/root-test.log" | tail -n 1)
[[ "$summary" =~ ^100%\ tests\ passed ]] || { show_log "$work/root-test.log"; fail "no passing test summary"; }
say "$(grep -m 1 -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$work/root-test.log" || true)"
say "$summary"

say "as root on an X server of the check: $make_run, then Escape"
# The project's own wrapper starts a private Xvfb; xdotool (installed by the set-up) waits for
# the window, gives it the focus and presses Escape through XTest. The status is make's.
cat >"$root/root/close-with-escape.sh" <<EOF
cd ~/brimlo || exit 1
$make_run &
program=\$!
window=\$(timeout 120 xdotool search --sync --onlyvisible --name '^$title\$' | head -n 1)
[ -n "\$window" ] || { echo "no window appeared"; kill \$program; exit 1; }
echo "window \$window appeared"
xdotool windowfocus --sync "\$window" key Escape
wait \$program
EOF
if ! in_root root "cd ~/brimlo && timeout 300 scripts/with-xvfb.sh bash /root/close-with-escape.sh" \
    </dev/null >"$work/root-run.log" 2>&1; then
  show_log "$work/root-run.log"; fail "'$make_run' did not open the window and end with status 0 on Escape"
fi
grep -q '^window [0-9]* appeared$' "$work/root-run.log" || { show_log "$work/root-run.log"; fail "no window"; }

# Debs that the archive no longer offers are of no further use to the cache.
in_root root "apt-get autoclean -q" </dev/null >/dev/null 2>&1 || true
echo "$me: passed in $(elapsed) ($how): from a fresh $suite, the README's commands reach the window and passing tests"
