#!/usr/bin/env bash
# Debian roots made by debootstrap and kept in a cache, for the fresh-Debian check and the tests.
#
# Sourced (by check-fresh-debian.sh): debian_minbase SUITE CACHE makes sure that CACHE holds the bare
# `debootstrap --variant=minbase` root of SUITE as a tarball, no older than a week, built from this
# machine's apt archive where its sources serve the suite, else from debootstrap's default; it sets
# minbase_tarball, minbase_mirror and minbase_how. The caller holds CACHE/lock.
#
# Run: debian-root.sh SUITE PACKAGE... prints the folder of a root of SUITE with the packages installed,
# made once from that tarball and kept beside it (renewed with it). The folder is only read from: a
# user mounts what it needs there in a mount namespace of its own. Where this machine cannot make one
# (not root, no chroot or mount namespaces, no debootstrap, no network to the archive) it says why and
# exits with 77. BRIMLO_FRESH_CACHE chooses the cache, as for the fresh-Debian check.

# The first http(s) "deb" source for the suite: one-line .list entries, then deb822 .sources.
debian_host_mirror() {  # SUITE
  local f suite=$1
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
      { t = u = s = ""; on = 1
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^[ \t]*#/) continue
          n = index($i, ":"); if (!n) continue
          k = tolower(substr($i, 1, n - 1)); v = " " substr($i, n + 1) " "
          gsub(/[ \t]+/, " ", v)
          if (k == "types") t = v; else if (k == "uris") u = v; else if (k == "suites") s = v
          else if (k == "enabled" && tolower(v) ~ / no /) on = 0
        }
        if (on && t ~ / deb / && index(s, " " suite " ")) { split(u, a, " "); print a[1]; exit }
      }' "$f"
  done
}

debian_minbase() {  # SUITE CACHE
  local suite=$1 cache=$2 arch key build
  minbase_mirror=$(debian_host_mirror "$suite" | grep -E -m 1 '^https?://[^[:space:]]+$' || true)
  arch=$(dpkg --print-architecture 2>/dev/null || uname -m)
  key=$(printf '%s\n' "$suite" minbase "$arch" "$minbase_mirror" "$(debootstrap --version)" | sha256sum | cut -c 1-16)
  minbase_tarball=$cache/$suite-minbase-$arch-$key.tar
  if [ -f "$minbase_tarball" ] && [ -z "$(find "$minbase_tarball" -mtime +6)" ]; then
    minbase_how="the root file system from the cache"
    return 0
  fi
  minbase_how="a new root file system"
  build=$(mktemp -d /var/tmp/brimlo-debootstrap.XXXXXX)
  if ! debootstrap --variant=minbase "$suite" "$build/root" ${minbase_mirror:+"$minbase_mirror"} \
      >"$build/debootstrap.log" 2>&1; then
    echo "--- last lines of the debootstrap log:"; tail -n 40 "$build/debootstrap.log"; echo "---"
    awk -v w="$build/" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r | xargs -r umount -l 2>/dev/null || true
    rm -rf --one-file-system "$build"
    return 1
  fi
  rm -f "$build"/root/var/cache/apt/archives/*.deb
  tar -C "$build/root" --numeric-owner -cf "$minbase_tarball.new" . && mv "$minbase_tarball.new" "$minbase_tarball"
  rm -rf --one-file-system "$build"
  find "$cache" -maxdepth 1 -name "$suite-minbase-$arch-*.tar" ! -name "${minbase_tarball##*/}" -delete
}

# --- Run as a program: a root with packages --------------------------------------------------------
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  me=debian-root.sh
  skip() { echo "$me: skipped: $*" >&2; exit 77; }
  [ $# -ge 2 ] || { echo "usage: $me SUITE PACKAGE..." >&2; exit 2; }
  suite=$1
  shift
  packages=$(printf '%s\n' "$@" | sort -u | tr '\n' ' ')
  cache=${BRIMLO_FRESH_CACHE:-/var/cache/brimlo-rate-calculator/fresh-debian}

  [ "$(id -u)" -eq 0 ] || skip "making a Debian root needs root"
  command -v chroot >/dev/null 2>&1 || skip "there is no chroot command"
  unshare --mount --propagation private true 2>/dev/null || skip "this machine makes no mount namespaces"
  # The fresh-Debian check's roots are newcomers' machines: these roots are made and tested outside them.
  [ ! -e /etc/brimlo-fresh-debian ] || skip "this runs in a root of the fresh-Debian check"
  tools=()
  command -v debootstrap >/dev/null 2>&1 || tools+=(debootstrap)
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] || tools+=(debian-archive-keyring)
  if [ ${#tools[@]} -gt 0 ]; then
    command -v apt-get >/dev/null 2>&1 || skip "${tools[*]} missing, and no apt-get to install them"
    { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${tools[@]}"; } \
      >/dev/null 2>&1 || skip "${tools[*]} could not be installed with apt-get"
  fi
  [ -f "/usr/share/debootstrap/scripts/$suite" ] || skip "this debootstrap does not know $suite"

  mkdir -p "$cache"
  exec 9>"$cache/lock"
  flock 9
  debian_minbase "$suite" "$cache" >&2 ||
    skip "debootstrap could not make a $suite root (${minbase_mirror:-its default archive}; no network to it?)"
  stamp=$(stat -c %Y "$minbase_tarball")
  name=$(printf '%s\n' "${minbase_tarball##*/}" "$stamp" "$packages" | sha256sum | cut -c 1-16)
  root=$cache/$suite-root-$name
  if [ ! -d "$root" ]; then
    work=$root.part
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
    tar -C "$work" --numeric-owner -xf "$minbase_tarball"
    for f in /etc/resolv.conf /etc/hosts; do [ -e "$f" ] && { rm -f "$work$f"; cp -L "$f" "$work$f"; }; done
    log=$work.log
    # In a mount namespace of its own: its mounts go when it ends.
    if ! unshare --mount --propagation private -- sh -c '
        mount -t proc proc "$1/proc" && mount --bind /dev "$1/dev" &&
        chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "
          apt-get update -q && apt-get install -y -q --no-install-recommends $2 && apt-get clean"' \
        sh "$work" "$packages" >"$log" 2>&1; then
      tail -n 20 "$log" >&2
      rm -rf --one-file-system "$work"
      skip "apt-get could not install $packages in the $suite root (no network to its archive?)"
    fi
    rm -f "$log"
    mv "$work" "$root"
    # Roots of older tarballs, unused for a day.
    find "$cache" -maxdepth 1 -name "$suite-root-*" ! -name "${root##*/}" -mmin +1440 \
      -exec rm -rf --one-file-system {} +
  fi
  echo "$root"
fi
